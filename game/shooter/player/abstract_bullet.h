// AbstractBullet: a shot in flight, a plain object with no body.
//
// Its position is a closed form of time, so low frame rates add no error:
//   1. next = start + direction * speed * (now - start time), in scaled time;
//   2. a line cast from where it is to next, against hitLayers;
//   3. no hit: it moves to next;
//   4. hit: it leaves its decals (if it has any), the kind of bullet
//      handles the hit (OnBulletCollision), and it is destroyed.
// A line cast per frame means a fast bullet cannot pass through a thin
// wall between two frames, and the first thing on the line is what it hits.
// It is destroyed lifeTime seconds after it was fired, hit or not.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/types.h"
#include "game/shooter/player/bullet_decals.h"

namespace Brassfire {

class AbstractBullet : public bl::Component {
 public:
  float speed = 100;  // metres a second
  float damage = 1;
  float lifeTime = 2;
  uint32_t hitLayers = 0;
  std::shared_ptr<const BulletDecals> decals;  // none: no marks

  void OnCreate() override;
  void OnFrame() override;

  // Where it was fired from.
  bl::Vector3 StartPosition() const { return _startPosition; }

  // What this kind of bullet does to what it hit.
  virtual void OnBulletCollision(const bl::RaycastHit& hit) = 0;

 protected:
  double _startShootTime = 0;
  bl::Vector3 _startPosition{};
  bl::Vector3 _startDirection{};
};

}  // namespace Brassfire

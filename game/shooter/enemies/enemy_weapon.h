// EnemyWeapon: the soldier's gun.
//
// Fire(point), in order:
//   1. not ready (CanShoot false): nothing, false;
//   2. CanShoot turns false and back to true ShootFrequency seconds later
//      (scaled time: a paused game holds the gun too);
//   3. the shot sound and the muzzle flash start again from the beginning;
//   4. the muzzle (BulletPosition) turns to face the point;
//   5. a bullet is made from BulletTemplate at the muzzle, facing the same
//      way, and told which soldier fired it (the EnemyBehaviour above the
//      gun); true.
// A gun without a muzzle or a bullet template still keeps its rhythm (and
// its sound and flash) but fires nothing: a level builder's mistake, not a
// reason to stop the soldier.
#pragma once

#include "engine/core/game_object.h"
#include "game/framework/base.h"

namespace bl {
class AudioSource;
class ParticleSystem;
}  // namespace bl

namespace Brassfire {

class EnemyWeapon : public Korvel::Core::Base {
 public:
  bl::ObjectTemplate BulletTemplate;
  bl::GameObject* BulletPosition = nullptr;  // the muzzle
  float ShootFrequency = 0.14f;             // seconds between two shots at least
  bl::AudioSource* FireSound = nullptr;
  bl::ParticleSystem* FireParticleSystem = nullptr;

  bool CanShoot() const { return canShoot_; }
  bool Fire(bl::Vector3 point);

  // Tests and the trace: the last bullet made, or null.
  bl::GameObject* LastBullet() const { return lastBullet_; }

 private:
  bool canShoot_ = true;
  bl::GameObject* lastBullet_ = nullptr;
};

}  // namespace Brassfire

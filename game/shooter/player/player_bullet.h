// PlayerBullet: the officer's shot. What it hits is pushed (a body gets
// forward x 1800 at the hit point); an enemy's hit zone takes the damage.
#pragma once

#include "game/shooter/player/abstract_bullet.h"

namespace Brassfire {

class PlayerBullet : public AbstractBullet {
 public:
  static constexpr float kPushForce = 1800;

  void OnBulletCollision(const bl::RaycastHit& hit) override;
};

}  // namespace Brassfire

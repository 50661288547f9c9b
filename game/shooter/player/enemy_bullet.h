// EnemyBullet: a soldier's shot. The player it hits loses its damage in
// hit points (PlayerBehaviour::OnBulletHit); anything else only takes the mark.
#pragma once

#include "game/shooter/player/abstract_bullet.h"

namespace Brassfire {

class EnemyBehaviour;

class EnemyBullet : public AbstractBullet {
 public:
  EnemyBehaviour* MasterOfBullet = nullptr;  // the soldier who fired it

  void OnBulletCollision(const bl::RaycastHit& hit) override;
};

}  // namespace Brassfire

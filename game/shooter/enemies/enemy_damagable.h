// Hit zones of a soldier's body: each body collider carries one, with the
// damage multiplier of that part (the soldier's content sets them).
//
//   EnemyDamagable      a player bullet's hit here is damage times the
//                       multiplier on the EnemyBehaviour on this object or
//                       the nearest parent (none found: a scene error,
//                       logged once, the hit is dropped)
//   EnemyDamagableHead  the same, then raises EnemyHeadshot, also when the
//                       hit kills and when the soldier was already dead
#pragma once

#include "engine/core/component.h"

namespace Brassfire {

class EnemyBehaviour;
class PlayerBullet;

class EnemyDamagable : public bl::Component {
 public:
  float _damageMultiplier = 1;

  // A player's bullet struck this zone.
  virtual void OnBulletHit(PlayerBullet* bullet);
  // The soldier this zone belongs to, or null.
  EnemyBehaviour* Owner() const;

 private:
  mutable bool reported_ = false;
};

class EnemyDamagableHead : public EnemyDamagable {
 public:
  void OnBulletHit(PlayerBullet* bullet) override;
};

}  // namespace Brassfire

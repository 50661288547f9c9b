// Hit zones of a zombie's body, as a soldier's (enemy_damagable.h):
//
//   ZombieDamagable      a player bullet's hit here is damage times the
//                        multiplier on the ZombieBehaviour on this object or
//                        the nearest parent (none: a scene error, logged
//                        once, the hit is dropped)
//   ZombieDamagableHead  the same, then raises ZombieHeadshot, also when the
//                        hit kills and when the zombie was already dead
#pragma once

#include "engine/core/component.h"

namespace Brassfire {

class PlayerBullet;
class ZombieBehaviour;

class ZombieDamagable : public bl::Component {
 public:
  float _damageMultiplier = 1;

  // A player's bullet struck this zone.
  virtual void OnBulletHit(PlayerBullet* bullet);
  // The zombie this zone belongs to, or null.
  ZombieBehaviour* Owner() const;

 private:
  mutable bool reported_ = false;
};

class ZombieDamagableHead : public ZombieDamagable {
 public:
  void OnBulletHit(PlayerBullet* bullet) override;
};

}  // namespace Brassfire

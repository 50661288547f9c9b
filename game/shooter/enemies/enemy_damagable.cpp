#include "game/shooter/enemies/enemy_damagable.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/framework/events.h"
#include "game/shooter/enemies/enemy_behaviour.h"

namespace Brassfire {

EnemyBehaviour* EnemyDamagable::Owner() const {
  EnemyBehaviour* owner = gameObject->GetComponentInParent<EnemyBehaviour>(true);
  if (!owner && !reported_) {
    reported_ = true;
    bl::Log::Error(Describe() + ": a hit zone with no soldier above it; its hits are dropped.");
  }
  return owner;
}

void EnemyDamagable::TakeHit(float damage, bl::Vector3 at) {
  if (EnemyBehaviour* owner = Owner()) owner->ApplyBulletDamage(damage, at, _damageMultiplier);
}

void EnemyDamagableHead::TakeHit(float damage, bl::Vector3 at) {
  EnemyDamagable::TakeHit(damage, at);
  Korvel::Events::EnemyHeadshot.Call();
}

}  // namespace Brassfire

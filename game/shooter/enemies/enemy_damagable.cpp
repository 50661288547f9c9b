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

void EnemyDamagable::OnBulletHit(PlayerBullet* bullet) {
  if (EnemyBehaviour* owner = Owner()) owner->OnBulletHit(bullet, _damageMultiplier);
}

void EnemyDamagableHead::OnBulletHit(PlayerBullet* bullet) {
  EnemyDamagable::OnBulletHit(bullet);
  Korvel::Events::EnemyHeadshot.Call();
}

}  // namespace Brassfire

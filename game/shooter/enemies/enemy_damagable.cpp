/*
 * Passes a bullet's hit on a body zone to the owning soldier with the zone's multiplier, looking
 * the owner up at each hit.
 */
#include "game/shooter/enemies/enemy_damagable.h"

#include "engine/core/game_object.h"
#include "game/framework/events.h"
#include "game/shooter/enemies/enemy_behaviour.h"
#include "game/shooter/enemies/hit_zone_owner.h"

namespace Brassfire {

EnemyBehaviour* EnemyDamagable::Owner() const { return HitZoneOwner<EnemyBehaviour>(*this, reported_, "soldier"); }

void EnemyDamagable::OnBulletHit(PlayerBullet* bullet) {
  if (EnemyBehaviour* owner = Owner()) owner->OnBulletHit(bullet, _damageMultiplier);
}

void EnemyDamagableHead::OnBulletHit(PlayerBullet* bullet) {
  EnemyDamagable::OnBulletHit(bullet);
  // Comes after the base call, so listeners find the damage already handled.
  Korvel::Events::EnemyHeadshot.Call();
}

}  // namespace Brassfire

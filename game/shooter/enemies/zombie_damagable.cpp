/*
 * Forwards bullet hits on body parts to the zombie that owns them, scaled by each part's
 * multiplier.
 */
#include "game/shooter/enemies/zombie_damagable.h"

#include "game/framework/events.h"
#include "game/shooter/enemies/hit_zone_owner.h"
#include "game/shooter/enemies/zombie_behaviour.h"

namespace Brassfire {

ZombieBehaviour* ZombieDamagable::Owner() const { return HitZoneOwner<ZombieBehaviour>(*this, reported_, "zombie"); }

void ZombieDamagable::OnBulletHit(PlayerBullet* bullet) {
  if (ZombieBehaviour* owner = Owner()) owner->OnBulletHit(bullet, _damageMultiplier);
}

void ZombieDamagableHead::OnBulletHit(PlayerBullet* bullet) {
  // Damage goes first, so whatever the owner does about it precedes the headshot event, which is
  // raised even without an owner.
  ZombieDamagable::OnBulletHit(bullet);
  Korvel::Events::ZombieHeadshot.Call();
}

}  // namespace Brassfire

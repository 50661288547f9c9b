/*
 * Answers questions about the enemy and zombie components on objects that a shot or the aim has
 * met. The functions keep no state, and where both kinds are tried the soldier's component is
 * asked for first, so an object with both counts as a soldier.
 */
#include "game/shooter/player/bullet_targets.h"

#include "engine/core/game_object.h"
#include "game/shooter/enemies/enemy_behaviour.h"
#include "game/shooter/enemies/enemy_damagable.h"
#include "game/shooter/enemies/zombie_behaviour.h"
#include "game/shooter/enemies/zombie_damagable.h"

namespace Brassfire {

bool BulletTargets::HitZone(bl::GameObject& hitObject, PlayerBullet& bullet) {
  if (auto* zone = hitObject.GetComponent<EnemyDamagable>()) {
    zone->OnBulletHit(&bullet);
    return true;
  }
  if (auto* zone = hitObject.GetComponent<ZombieDamagable>()) {
    zone->OnBulletHit(&bullet);
    return true;
  }
  return false;
}

// Looks only at the object it is given, so callers must pass the root.
bool BulletTargets::IsLiveSoldier(const bl::GameObject& root) {
  auto* e = root.GetComponent<EnemyBehaviour>();
  return e && e->IsAlive();
}

bool BulletTargets::IsEnemyOrZombie(const bl::GameObject& hitObject) {
  return hitObject.GetComponentInParent<EnemyBehaviour>(true) != nullptr ||
         hitObject.GetComponentInParent<ZombieBehaviour>(true) != nullptr;
}

bool BulletTargets::PositionOf(const ZombieBehaviour* zombie, bl::Vector3& out) {
  if (!zombie) return false;
  out = zombie->transform->Position();
  return true;
}

}  // namespace Brassfire

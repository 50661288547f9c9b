#include "game/shooter/player/bullet_targets.h"

#include "engine/core/game_object.h"
#include "game/shooter/enemies/enemy_behaviour.h"
#include "game/shooter/enemies/enemy_damagable.h"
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

bool BulletTargets::IsLiveSoldier(const bl::GameObject& root) {
  auto* e = root.GetComponent<EnemyBehaviour>();
  return e && e->IsAlive();
}

}  // namespace Brassfire

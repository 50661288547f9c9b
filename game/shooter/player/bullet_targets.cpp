#include "game/shooter/player/bullet_targets.h"

#include "engine/core/game_object.h"
#include "game/shooter/enemies/enemy_behaviour.h"
#include "game/shooter/enemies/enemy_damagable.h"

namespace Brassfire {

// ENEMY SEAM: with the zombies this also becomes
//   if (auto* z = hitObject.GetComponent<ZombieDamagable>()) { z->OnBulletHit(&bullet); return true; }
bool BulletTargets::HitZone(bl::GameObject& hitObject, PlayerBullet& bullet) {
  auto* zone = hitObject.GetComponent<EnemyDamagable>();
  if (!zone) return false;
  zone->OnBulletHit(&bullet);
  return true;
}

bool BulletTargets::IsLiveSoldier(const bl::GameObject& root) {
  auto* e = root.GetComponent<EnemyBehaviour>();
  return e && e->IsAlive();
}

// ENEMY SEAM: with the zombies this also takes
//   hitObject.GetComponentInParent<ZombieBehaviour>(true)
bool BulletTargets::IsEnemyOrZombie(const bl::GameObject& hitObject) {
  return hitObject.GetComponentInParent<EnemyBehaviour>(true) != nullptr;
}

// ENEMY SEAM: with the zombies this becomes
//   if (!zombie) return false; out = zombie->transform->Position(); return true;
bool BulletTargets::PositionOf(const ZombieBehaviour* /*zombie*/, bl::Vector3& /*out*/) { return false; }

}  // namespace Brassfire

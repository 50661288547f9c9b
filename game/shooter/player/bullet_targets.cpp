#include "game/shooter/player/bullet_targets.h"

namespace Brassfire {

// ENEMY SEAM: with the soldiers and zombies this becomes
//   if (auto* z = hitObject.GetComponent<EnemyDamagable>()) { z->OnBulletHit(&bullet); return true; }
//   if (auto* z = hitObject.GetComponent<ZombieDamagable>()) { z->OnBulletHit(&bullet); return true; }
bool BulletTargets::HitZone(bl::GameObject& /*hitObject*/, PlayerBullet& /*bullet*/) { return false; }

// ENEMY SEAM: with the soldiers this becomes
//   auto* e = root.GetComponent<EnemyBehaviour>(); return e && e->IsAlive();
bool BulletTargets::IsLiveSoldier(const bl::GameObject& /*root*/) { return false; }

}  // namespace Brassfire

/*
 * Turns one raycast hit into its effects: a push on the rigidbody, if there is one, then damage
 * through the object's hit zone.
 */
#include "game/shooter/player/player_bullet.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "game/shooter/player/bullet_targets.h"

namespace Brassfire {

void PlayerBullet::OnBulletCollision(const bl::RaycastHit& hit) {
  if (hit.rigidbody) hit.rigidbody->AddForceAtPosition(transform->Forward() * kPushForce, hit.point);
  if (hit.gameObject) BulletTargets::HitZone(*hit.gameObject, *this);
}

}  // namespace Brassfire

/*
 * Passes an enemy bullet's hit to the PlayerBehaviour on the struck object itself, without
 * searching its parents.
 */
#include "game/shooter/player/enemy_bullet.h"

#include "engine/core/game_object.h"
#include "game/shooter/player/player_behaviour.h"

namespace Brassfire {

void EnemyBullet::OnBulletCollision(const bl::RaycastHit& hit) {
  if (!hit.gameObject) return;
  if (auto* player = hit.gameObject->GetComponent<PlayerBehaviour>()) player->OnBulletHit(this);
}

}  // namespace Brassfire

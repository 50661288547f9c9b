/*
 * Looks each frame at what the player's aim has hit and raises FireRequested for a live soldier,
 * so automatic shots go through the player's own OnFireRequested.
 */
#include "game/shooter/player/player_autoshoot.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/framework/events.h"
#include "game/framework/save_load.h"
#include "game/shooter/player/bullet_targets.h"
#include "game/shooter/player/player_behaviour.h"

namespace Brassfire {

void PlayerAutoshoot::OnCreate() {
  player = GetComponent<PlayerBehaviour>();
  if (!player) bl::Log::Error(Describe() + ": no PlayerBehaviour beside it; it never fires.");
  if (useSavedData) isEnabled = SaveLoad::IsAutoShoot();
}

void PlayerAutoshoot::OnFrame() {
  if (!isEnabled || !player || !player->FireHitObject) return;
  // The hit object may be a child, while IsLiveSoldier looks at one object only.
  const bl::GameObject* root = player->FireHitObject->transform.Root()->gameObject;
  if (BulletTargets::IsLiveSoldier(*root)) Korvel::Events::FireRequested.Call();
}

}  // namespace Brassfire

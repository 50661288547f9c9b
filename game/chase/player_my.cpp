/*
 * Filters trigger contacts down to those tagged as failing and passes the reason to the level
 * controller.
 */
#include "game/chase/player_my.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/chase/fail_zone.h"
#include "game/chase/game_play.h"
#include "game/framework/store_keys.h"

Game_PLay* Player_my::Gm() const { return GM ? GM : Game_PLay::instanceGM; }

void Player_my::OnTriggerEnter(bl::Collider* other) {
  if (!other || !other->gameObject || !other->gameObject->CompareTag(Tags::Fail)) return;
  Game_PLay* gm = Gm();
  if (!gm) return;
  auto* zone = other->gameObject->GetComponent<FailZone>();
  // Stored before fail_Game so that it is in place when the failure runs; a missing zone or empty
  // reason gives the default text.
  gm->failReason = zone && !zone->reason.empty() ? zone->reason : "You left the chase";
  gm->fail_Game();
}

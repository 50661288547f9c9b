/*
 * Reacts to objects entering and leaving a trigger volume, in routines because the reactions
 * include waits. Entry halts a traffic car or moves the level from the on-foot part to the drive;
 * exit sets a traffic car going again. Both routines hold the object as a bl::Ref and test it
 * after the wait, as it may be destroyed meanwhile.
 */
#include "game/chase/player_my_sensor.h"

#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/app/scene_refs.h"
#include "game/app/switches.h"
#include "game/chase/game_play.h"
#include "game/chase/player_my.h"
#include "game/framework/store_keys.h"
#include "platform/waypoints/waypoint_follower.h"

// Going through the car's Player_my first keeps both scripts on the same controller; the static
// instance serves when there is none.
Game_PLay* Player_my_Sensor::Gm() const {
  auto* car = gameObject->GetComponentInParent<Player_my>(true);
  return car ? car->Gm() : Game_PLay::instanceGM;
}

void Player_my_Sensor::OnTriggerEnter(bl::Collider* other) {
  if (other && other->gameObject) StartRoutine(Entered(other->gameObject));
}

void Player_my_Sensor::OnTriggerExit(bl::Collider* other) {
  if (other && other->gameObject) StartRoutine(Left(other->gameObject));
}

bl::Routine Player_my_Sensor::Entered(bl::Ref<bl::GameObject> other) {
  Game_PLay* gm = Gm();
  if (other->CompareTag(Tags::TrafficCar)) {
    app_flow::SetEnabled(other->GetComponent<bl::WaypointFollower>(), false);
    app_flow::Play(other->GetComponent<bl::AudioSource>());
    app_flow::SetEnabled(other->GetComponent<bl::Animator>(), false);
  }
  if (!other->CompareTag(Tags::TrigCar) || !gm) co_return;
  gm->SetLevel(gm->Traffic_Lev, "Traffic_Lev", true);
  gm->SetOther(3, false);
  app_flow::SetActive(gm->ui_char_simple, false);
  gm->SetPanel(2, true);
  app_flow::SetEnabled(gm->cam_car, true);
  co_await bl::Seconds(2);
  // Fetched again because the controller may have gone during the 2 s wait.
  gm = Gm();
  if (!gm) co_return;
  gm->SetPanel(2, false);
  gm->SetOther(4, true);
  if (other) other->SetActive(false);
  app_flow::SetActive(gm->Char_controller_Simple, false);
  // Level 1 falls to the default, so nothing more is switched on for it here.
  switch (gm->L()) {
    case 0: gm->SetOther(8, true); break;
    case 2: app_flow::SetActive(gm->Eneny_Cars, 2, true, "Eneny_Cars"); break;
    case 3:
      gm->SetOther(14, true);
      gm->SetOther(15, true);
      break;
    case 4: app_flow::SetActive(gm->Eneny_Cars, 4, true, "Eneny_Cars"); break;
    default: break;
  }
}

bl::Routine Player_my_Sensor::Left(bl::Ref<bl::GameObject> other) {
  if (!other->CompareTag(Tags::TrafficCar)) co_return;
  co_await bl::Seconds(3);
  if (!other) co_return;
  app_flow::SetEnabled(other->GetComponent<bl::WaypointFollower>(), true);
  if (auto* s = other->GetComponent<bl::AudioSource>()) s->Stop();
  app_flow::SetEnabled(other->GetComponent<bl::Animator>(), true);
}

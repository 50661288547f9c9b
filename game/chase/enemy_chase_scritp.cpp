/*
 * Ends the drive on contact with the player's car and passes the level to shooting. Catch works on
 * references held by the controller, so this component has no state of its own.
 */
#include "game/chase/enemy_chase_scritp.h"

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/app/scene_refs.h"
#include "game/app/switches.h"
#include "game/chase/game_play.h"
#include "game/chase/wheel_roater.h"
#include "game/framework/store_keys.h"
#include "platform/waypoints/waypoint_follower.h"

void enemy_Chase_Scritp::OnContactEnter(const bl::Contact& contact) {
  if (contact.gameObject && contact.gameObject->CompareTag(Tags::Player)) StartRoutine(Catch());
}

bl::Routine enemy_Chase_Scritp::Catch() {
  Game_PLay* gm = Game_PLay::instanceGM;
  if (!gm) co_return;
  gm->SetLevel(gm->Traffic_Lev, "Traffic_Lev", false);
  gm->SetLevel(gm->Levels_Arrow, "Levels_Arrow", false);
  gm->SetOther(18, false);
  app_flow::SetVolume(gm->Siren, 0);
  bl::GameObject* criminal = gm->Level(gm->Eneny_Cars, "Eneny_Cars");
  // Level has already logged a missing car; the component lookups need this guard, while
  // MakeKinematic below accepts null.
  if (criminal) {
    app_flow::SetEnabled(criminal->GetComponent<Wheel_roater>(), false);
    app_flow::SetEnabled(criminal->GetComponent<bl::WaypointFollower>(), false);
  }
  app_flow::MakeKinematic(gm->Level(gm->Players_Game, "Players_Game"));
  app_flow::MakeKinematic(criminal);
  gm->SetPanel(2, true);
  co_await bl::Seconds(2);
  // The controller can be destroyed during the wait, which clears the instance, so the pointer is
  // fetched again before use.
  if ((gm = Game_PLay::instanceGM) == nullptr) co_return;
  gm->SetPanel(2, false);
  gm->ON_Chase();
}

/*
 * Plays the catch as one timed routine, started when an object tagged as the player touches this
 * car. The switches common to all levels go off first, then the level number picks a branch: level
 * 2 ends in completion, level 3 in shooting. Both branches work through the controller, which can
 * vanish during a wait.
 */
#include "game/chase/enemy_chase_scritp_l3.h"

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/app/scene_refs.h"
#include "game/app/switches.h"
#include "game/chase/game_play.h"
#include "game/chase/wheel_roater.h"
#include "game/chase/wheel_roater_l3.h"
#include "game/framework/store_keys.h"
#include "platform/waypoints/waypoint_follower.h"

namespace {
// Level 3's two cars carry different wheel scripts, so the script type is a parameter; a null car
// is skipped.
template <class Spinner>
void Stop(bl::GameObject* car) {
  if (!car) return;
  app_flow::SetEnabled(car->GetComponent<Spinner>(), false);
  app_flow::SetEnabled(car->GetComponent<bl::WaypointFollower>(), false);
  app_flow::MakeKinematic(car);
}
}  // namespace

void enemy_Chase_ScritpL3::OnContactEnter(const bl::Contact& contact) {
  if (contact.gameObject && contact.gameObject->CompareTag(Tags::Player)) StartRoutine(Catch());
}

bl::Routine enemy_Chase_ScritpL3::Catch() {
  Game_PLay* gm = Game_PLay::instanceGM;
  if (!gm) co_return;
  gm->SetLevel(gm->Levels_Arrow, "Levels_Arrow", false);
  gm->SetLevel(gm->Traffic_Lev, "Traffic_Lev", false);
  gm->SetOther(18, false);
  app_flow::SetVolume(gm->Siren, 0);
  // Read once, so the later steps stay with the branch chosen at the contact.
  const int l = gm->L();
  if (l == 2) {
    bl::GameObject* criminal = gm->Level(gm->Eneny_Cars, "Eneny_Cars");
    if (criminal) {
      app_flow::SetEnabled(criminal->GetComponent<Wheel_roaterL3>(), false);
      app_flow::SetEnabled(criminal->GetComponent<bl::WaypointFollower>(), false);
    }
    // The police car is slowed by drag, with the same value the pause uses, while the criminal car
    // is frozen outright.
    app_flow::SetDrag(gm->Level(gm->Players_Game, "Players_Game"), 12);
    app_flow::MakeKinematic(criminal);
    gm->SetPanel(2, true);
    co_await bl::Seconds(1);
    // Destroying the controller clears the instance, so the pointer is fetched again after each
    // wait.
    if ((gm = Game_PLay::instanceGM) == nullptr) co_return;
    gm->SetOther(12, false);
    co_await bl::Seconds(1);
    if ((gm = Game_PLay::instanceGM) == nullptr) co_return;
    app_flow::SetEnabled(gm->cam_car, false);
    app_flow::SetActive(gm->UI_Game, false);
    gm->SetPanel(2, false);
    gm->SetOther(13, true);
    co_await bl::Seconds(8);
    if ((gm = Game_PLay::instanceGM) == nullptr) co_return;
    gm->Complete_Game();
  } else if (l == 3) {
    Stop<Wheel_roaterL3>(gm->Other(14));
    Stop<Wheel_roater>(gm->Other(15));
    app_flow::SetDrag(gm->Level(gm->Players_Game, "Players_Game"), 12);
    gm->SetPanel(2, true);
    co_await bl::Seconds(1);
    if ((gm = Game_PLay::instanceGM) == nullptr) co_return;
    if (bl::GameObject* car = gm->Other(14)) {
      // Index 1 is the car's second child, so the order of the children in the scene matters here.
      if (bl::Transform* c = car->transform.Child(1))
        c->gameObject->SetActive(false);
      else
        bl::Log::Error(car->Path() + " has no child 1");
    }
    co_await bl::Seconds(1);
    if ((gm = Game_PLay::instanceGM) == nullptr) co_return;
    app_flow::SetEnabled(gm->cam_car, false);
    app_flow::SetActive(gm->UI_Game, false);
    gm->SetPanel(2, false);
    gm->ON_Chase();
  }
}

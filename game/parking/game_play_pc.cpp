/*
 * Sets up a parking level from the shared static LevelNo and answers the panel buttons. OnStart
 * corrects LevelNo first, then places the car and shows the level. Completing, pausing, replaying,
 * next and home follow one path: panel 2 goes up as the wait overlay, then a routine made by
 * app_flow::AdBreak runs a callback that switches panels or loads a scene.
 */
#include "game/parking/game_play_pc.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/store.h"
#include "game/app/level_selection_police_car_parking.h"
#include "game/app/scene_refs.h"
#include "game/app/scene_transitions.h"
#include "game/framework/coins.h"
#include "game/framework/store_keys.h"
#include "platform/vehicle/car_settings.h"

void GamePlay_PC::Panel(int index, bool active) { app_flow::SetActive(Panels_, index, active, "Panels_"); }

// A level needs both an object and a start marker, so the shorter array sets the limit. With 5
// objects and 4 markers, LevelNo 3 gives 3, while 4 or -1 gives 0.
int GamePlay_PC::Level() const {
  int p = LevelSelection_Police_CarParking::LevelNo;
  int count = static_cast<int>(std::min(Levels_.size(), Pos_start.size()));
  return p >= 0 && p < count ? p : 0;
}

void GamePlay_PC::SetCarDrag(float drag) {
  if (!Player_) return;
  if (auto* body = Player_->GetComponent<bl::Rigidbody>()) body->drag = drag;
}

void GamePlay_PC::OnStart() {
  bl::Time::SetTimeScale(1);
  // A level number from the list that this scene has no level for would
  // index past the arrays: play the first level instead.
  int& P = LevelSelection_Police_CarParking::LevelNo;
  if (Level() != P) {
    bl::Log::Error("Parking level " + std::to_string(P) + " is not in this scene (it has " +
                   std::to_string(std::min(Levels_.size(), Pos_start.size())) + "); playing level 0");
    // P is a reference to the shared static, so Complete and delay_Next also work with level 0
    // afterwards, not with the rejected number.
    P = 0;
  }
  app_flow::SetActive(Player_, true);
  if (bl::GameObject* start = app_flow::Entry(Pos_start, P, "Pos_start"); start && Player_) {
    Player_->transform.SetPosition(start->transform.Position());
    Player_->transform.SetRotation(start->transform.Rotation());
  }
  app_flow::SetActive(Levels_, P, true, "Levels_");
  app_flow::WithAds([](AdManager& ads) { ads.HideBottomLeftBanner(); });
}

// Levels count from 0, so P == 4 is the fifth: it stores 1 under "UnlockLevel_PC4" and also sets
// the last-level key. Earlier completions are not looked at, so each call awards the 1000 coins.
void GamePlay_PC::Complete() {
  Panel(2, true);
  const int P = LevelSelection_Police_CarParking::LevelNo;
  bl::Store& store = bl::Store::Instance();
  store.SetInt(StoreKeys::UnlockLevelPC(P), StoreKeys::LevelUnlocked);
  Coins::Award(StoreKeys::TotalCash, 1000);
  if (P == 4) store.SetInt(StoreKeys::ParkingLastLevel, StoreKeys::LastLevelDone);
  StartRoutine(delay_Complete());
  app_flow::WithAds([](AdManager& ads) { ads.ShowRectangleBannerBottomLeft(); });
}

bl::Routine GamePlay_PC::delay_Complete() {
  return app_flow::AdBreak(4, [this] {
    Panel(0, true);
    Panel(2, false);
  });
}

// The time scale is left alone here. The car is held by raising its drag from 0.01 to 12, and
// Resumme has to put the low drag back before it can roll.
void GamePlay_PC::Puase_Game() {
  app_flow::SetActive(Ui_Game, false);
  SetCarDrag(kHoldDrag);
  Panel(2, true);
  StartRoutine(delay_Pause());
  app_flow::WithAds([](AdManager& ads) { ads.ShowRectangleBannerBottomLeft(); });
}

bl::Routine GamePlay_PC::delay_Pause() {
  return app_flow::AdBreak(4, [this] {
    Panel(1, true);
    Panel(2, false);
  });
}

void GamePlay_PC::Resumme() {
  app_flow::SetActive(Ui_Game, true);
  SetCarDrag(kFreeDrag);
  Panel(1, false);
  app_flow::WithAds([](AdManager& ads) { ads.HideBottomLeftBanner(); });
}

void GamePlay_PC::Replay() {
  Panel(2, true);
  StartRoutine(delay_Replay());
}

// LevelNo is static and keeps its value through the reload, so OnStart sets up the same level
// again.
bl::Routine GamePlay_PC::delay_Replay() {
  return app_flow::AdBreak(4, [] { bl::Scenes::Load(bl::Scenes::ActiveIndex()); });
}

void GamePlay_PC::NExt() {
  bl::Time::SetTimeScale(1);
  Panel(2, true);
  StartRoutine(delay_Next());
}

bl::Routine GamePlay_PC::delay_Next() {
  return app_flow::AdBreak(4, [this] {
    int& P = LevelSelection_Police_CarParking::LevelNo;
    app_flow::NextLevelOrHome(P, P, static_cast<int>(Levels_.size()));
  });
}

void GamePlay_PC::Home() {
  Panel(2, true);
  StartRoutine(delay_Home());
}

bl::Routine GamePlay_PC::delay_Home() {
  return app_flow::AdBreak(4, [] { bl::Scenes::Load(SceneNames::Main); });
}

// The stored code and the controller number are separate numberings: the three buttons store 0, 1
// and 2 but pass 2, 0 and 1. Change one without the other only on purpose.
void GamePlay_PC::Steering() {
  bl::Store::Instance().SetInt(StoreKeys::MyControl, 0);
  bl::CarSettings::SetMobileController(2);
}

void GamePlay_PC::Touch() {
  bl::Store::Instance().SetInt(StoreKeys::MyControl, 1);
  bl::CarSettings::SetMobileController(0);
}

void GamePlay_PC::tilt() {
  bl::Store::Instance().SetInt(StoreKeys::MyControl, 2);
  bl::CarSettings::SetMobileController(1);
}

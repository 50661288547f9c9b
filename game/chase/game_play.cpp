// Game_PLay: singleton rule, start, hand-over, outcomes, pause and navigation.
#include "game/chase/game_play.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "game/app/level_selection.h"
#include "game/app/scene_refs.h"
#include "game/app/scene_transitions.h"
#include "game/app/switches.h"
#include "game/framework/coins.h"
#include "game/framework/store_keys.h"

// Set in OnCreate and cleared in OnDestroy, so a routine elsewhere that waits has to read it again
// afterwards.
Game_PLay* Game_PLay::instanceGM = nullptr;

namespace chase {
void ResetStatics() { Game_PLay::instanceGM = nullptr; }
}  // namespace chase

namespace {
// Copies the world position and rotation; if either object is null, the target stays where it is.
void Pose(bl::GameObject* target, const bl::GameObject* from) {
  if (target && from) target->transform.SetPositionAndRotation(from->transform.Position(), from->transform.Rotation());
}
}  // namespace

// ---- references ----

int Game_PLay::LevelCount() const {
  // Takes the shortest of the nine arrays, so an index below the result fits each of them: eight
  // arrays of 5 and one of 4 give 4.
  size_t n = Levels_.size();
  for (const auto* list : {&Players_Game, &Traffic_Lev, &Break_Lights22, &Levels_Arrow, &btn_Skip, &Eneny_Cars,
                           &Enemy_Shoot, &Pos_EnMy_Car})
    n = std::min(n, list->size());
  return static_cast<int>(n);
}

// LevelNo is shared and can change while the scene runs, as delay_Next does, so the range is
// checked on every call. With 5 levels, 7 gives 0. With an empty array the result is also 0, and
// Level then logs the missing entry and returns null.
int Game_PLay::L() const {
  int l = LevelSelection::LevelNo;
  return l >= 0 && l < LevelCount() ? l : 0;
}

bl::GameObject* Game_PLay::Panel(int i) const { return app_flow::Entry(Panels, i, "Panels"); }
bl::GameObject* Game_PLay::Other(int i) const { return app_flow::Entry(Others_, i, "Others_"); }
bl::GameObject* Game_PLay::Level(const std::vector<bl::GameObject*>& list, const char* field) const {
  return app_flow::Entry(list, L(), field);
}
// A missing entry is logged by the lookup and comes back null, which SetActive ignores, so callers
// need no check.
void Game_PLay::SetPanel(int i, bool active) const { app_flow::SetActive(Panel(i), active); }
void Game_PLay::SetOther(int i, bool active) const { app_flow::SetActive(Other(i), active); }
void Game_PLay::SetLevel(const std::vector<bl::GameObject*>& list, const char* field, bool active) const {
  app_flow::SetActive(Level(list, field), active);
}

// Null can mean no car or no such child; each case is logged, the car by Level and the child here.
bl::GameObject* Game_PLay::CarChild(int i) const {
  bl::GameObject* car = Level(Players_Game, "Players_Game");
  if (!car) return nullptr;
  bl::Transform* child = car->transform.Child(i);
  if (!child) {
    bl::Log::Error(car->Path() + " has no child " + std::to_string(i));
    return nullptr;
  }
  return child->gameObject;
}

// ---- lifecycle ----

void Game_PLay::OnCreate() {
  // A controller that is already being destroyed does not count as a rival, so a new one can take
  // over from it.
  if (instanceGM && instanceGM != this && !instanceGM->IsDestroying()) {
    // Remembered because OnStart may still run on an object marked for destruction, and a second
    // intro must not start.
    duplicate_ = true;
    bl::GameObject::Destroy(gameObject);
    return;
  }
  instanceGM = this;
  // A level number from a wrong button or a Next past a short array would
  // index the level arrays out of range: play the first level instead.
  int n = LevelCount();
  if (LevelSelection::LevelNo < 0 || LevelSelection::LevelNo >= n) {
    bl::Log::Error("Chase level " + std::to_string(LevelSelection::LevelNo) + " is not in this scene (" +
                   std::to_string(n) + " levels); playing level 0");
    LevelSelection::LevelNo = 0;
  }
}

void Game_PLay::OnStart() {
  if (duplicate_) return;
  // The waits run on scaled time, so a scale of 0 left over from before would hold up the routines
  // of this level.
  bl::Time::SetTimeScale(1);
  StartRoutine(Delay_Anim());
  app_flow::WithAds([](AdManager& ads) { ads.HideBottomLeftBanner(); });
}

void Game_PLay::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the real controller.
  if (instanceGM == this) instanceGM = nullptr;
}

// ---- switches ----

void Game_PLay::Game_Data_OFF() {
  app_flow::SetEnabled(cam_car, false);
  app_flow::SetActive(UI_Game, false);
}

void Game_PLay::Game_Data_ON() {
  app_flow::SetEnabled(cam_car, true);
  app_flow::SetActive(UI_Game, true);
}

void Game_PLay::Shooting_Data_ON() {
  app_flow::SetEnabled(canv_1, true);
  app_flow::SetEnabled(canv_2, true);
  app_flow::SetEnabled(Canvs_car, false);
  app_flow::SetActive(Char_Main, true);
  if (Cam_Shoot) Cam_Shoot->farClip = 150;
}

// Not an exact reverse of Shooting_Data_ON: the car canvas returns and others 9 and 10 go, but
// canv_1, canv_2 and Char_Main are left as they are.
void Game_PLay::Shooting_Data_OFF() {
  app_flow::SetEnabled(Canvs_car, true);
  SetOther(9, false);
  SetOther(10, false);
}

// ---- hand-over and outcomes ----

void Game_PLay::ON_Chase() {
  app_flow::SetEnabled(canv_1, true);
  app_flow::SetEnabled(Cam_Shoot, true);
  Game_Data_OFF();
  Shooting_Data_ON();
  bl::GameObject* enemies = Level(Enemy_Shoot, "Enemy_Shoot");
  // The gang is placed before it is switched on, because FightGround lays out its spots in
  // OnEnable and, without a road, starts from this pose.
  Pose(enemies, Level(Pos_EnMy_Car, "Pos_EnMy_Car"));
  app_flow::SetActive(enemies, true);
  SetOther(1, false);
  SetOther(0, false);
  SetOther(5, false);
  // Char_Main2 takes the pose of the police car's first child, so the shooter starts wherever the
  // car stopped.
  Pose(Char_Main2, CarChild(0));
}

void Game_PLay::Complete_Game() {
  // The check comes before any store write or award, so a repeated call pays nothing.
  if (!FirstEnding("Complete_Game")) return;
  bl::Store& store = bl::Store::Instance();
  int l = L();
  store.SetInt(StoreKeys::UnlockLevel(l), StoreKeys::LevelUnlocked);
  Coins::Award(StoreKeys::TotalCash, 1000);
  Coins::Award(StoreKeys::TotalCash2, 300);
  if (l == 4) store.SetInt(StoreKeys::ChaseLastLevel, StoreKeys::LastLevelDone);
  EndLevel(delay_Complete());
}

void Game_PLay::fail_Game() {
  if (!FirstEnding("fail_Game")) return;
  EndLevel(delay_Fail());
}

bool Game_PLay::FirstEnding(const char* op) {
  // The flag is set as the first ending is accepted, so a fail_Game that follows a Complete_Game
  // gets false and leaves the outcome alone.
  if (!ended_) {
    ended_ = true;
    return true;
  }
  bl::Log::Warning(std::string(op) + " ignored: chase level " + std::to_string(L()) + " has already ended");
  return false;
}

void Game_PLay::EndLevel(bl::Routine delay) {
  for (bl::GameObject* controls : fightControls) app_flow::SetActive(controls, false);
  bl::Input::SetCursorLocked(false);
  bl::Input::SetCursorVisible(true);
  SetPanel(4, true);
  Game_Data_OFF();
  Shooting_Data_OFF();
  // Game_Data_OFF has just switched this camera off, so this line has to stay after it.
  app_flow::SetEnabled(cam_car, true);
  StartRoutine(std::move(delay));
  app_flow::WithAds([](AdManager& ads) { ads.ShowRectangleBannerBottomLeft(); });
}

bl::Routine Game_PLay::delay_Complete() {
  // The break takes 2 + 4 = 6 s; the panels swap when this routine resumes, so the overlay covers
  // the whole wait.
  co_await app_flow::AdBreak();
  SetPanel(1, true);
  SetPanel(4, false);
}

bl::Routine Game_PLay::delay_Fail() {
  co_await app_flow::AdBreak();
  SetPanel(4, false);
  SetPanel(0, true);
}

// ---- pause and navigation ----
// The chase pause never stops time: it holds the car with drag.

void Game_PLay::Game_Pause() {
  app_flow::SetDrag(Level(Players_Game, "Players_Game"), 12);
  SetPanel(4, true);
  // AdBreak waits in scaled time, so stopping time here would keep the pause panel from ever
  // appearing.
  StartRoutine(delay_Pause());
  app_flow::WithAds([](AdManager& ads) { ads.ShowRectangleBannerBottomLeft(); });
}

bl::Routine Game_PLay::delay_Pause() {
  co_await app_flow::AdBreak();
  SetPanel(3, true);
  SetPanel(4, false);
}

void Game_PLay::Resume() {
  // Sets a fixed low drag, not the value from before the pause, so whatever drag the car had is
  // replaced.
  app_flow::SetDrag(Level(Players_Game, "Players_Game"), 0.01f);
  SetPanel(3, false);
  app_flow::WithAds([](AdManager& ads) { ads.HideBottomLeftBanner(); });
}

void Game_PLay::Replay() {
  SetPanel(4, true);
  StartRoutine(Delay_Replay());
}

bl::Routine Game_PLay::Delay_Replay() {
  co_await app_flow::AdBreak();
  // LevelNo is left alone, so the reloaded scene plays the same level with a new controller.
  bl::Scenes::Load(bl::Scenes::ActiveIndex());
}

void Game_PLay::Next() {
  SetPanel(4, true);
  StartRoutine(delay_Next());
}

bl::Routine Game_PLay::delay_Next() {
  co_await app_flow::AdBreak();
  // LevelNo is passed by reference so that the new number is stored before the reload, where the
  // next controller's OnCreate checks it. L() supplies the level really being played, even if
  // LevelNo is out of range.
  app_flow::NextLevelOrHome(LevelSelection::LevelNo, L(), static_cast<int>(Levels_.size()));
}

void Game_PLay::Home() {
  SetPanel(4, true);
  StartRoutine(delay_Home());
}

bl::Routine Game_PLay::delay_Home() {
  co_await app_flow::AdBreak();
  bl::Scenes::Load(SceneNames::Main);
}

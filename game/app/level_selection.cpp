/*
 * Opens the chase levels from stored progress when the list starts and, on a choice, swaps the
 * list for the loading panel. The choice is kept in the static LevelNo during an ad break, after
 * which the chase scene loads and finds it there.
 */
#include "game/app/level_selection.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/app/level_unlock.h"
#include "game/app/scene_refs.h"
#include "game/app/scene_transitions.h"
#include "game/framework/store_keys.h"

void LevelSelection::OnStart() {
  bl::Time::SetTimeScale(1);
  UnlockLevels();
}

void LevelSelection::UnlockLevels() {
  app_flow::UnlockLevels({Lockbtn, UnLockbtn, UnLockbtn2}, StoreKeys::UnlockLevel, StoreKeys::ChaseLastLevel);
}

// The number is stored as given; the chase scene checks it against its arrays.
void LevelSelection::LevelSelect(int No) {
  LevelNo = No;
  app_flow::SetActive(LevelPanel, false);
  app_flow::SetActive(LoadingPanel, true);
  StartRoutine(Delay_Laod1());
  app_flow::WithAds([](AdManager& ads) { ads.ShowRectangleBannerBottomLeft(); });
}

bl::Routine LevelSelection::Delay_Laod1() {
  return app_flow::AdBreak(3, [] { bl::Scenes::Load(SceneNames::GamePlay); });
}

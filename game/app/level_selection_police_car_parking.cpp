/*
 * Runs the parking list the way the chase list runs: stored progress opens the entries, and a
 * choice shows the loading panel, then an ad break, then the parking scene. It has its own keys
 * and its own LevelNo, so the progress of the two modes stays apart.
 */
#include "game/app/level_selection_police_car_parking.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/store/store.h"
#include "game/app/level_unlock.h"
#include "game/app/scene_refs.h"
#include "game/app/scene_transitions.h"
#include "game/framework/store_keys.h"

void LevelSelection_Police_CarParking::OnStart() {
  bl::Time::SetTimeScale(1);
  bl::Time::SetTargetFrameRate(0);
  bl::Store::Instance().SetString(StoreKeys::Level, "0");
  UnlockLevels();
}

void LevelSelection_Police_CarParking::UnlockLevels() {
  app_flow::UnlockLevels({Lockbtn_PC, UnLockbtn_PC, UnLockbtn2_PC}, StoreKeys::UnlockLevelPC,
                         StoreKeys::ParkingLastLevel);
}

// The number is stored as given; the parking scene checks it against its arrays.
void LevelSelection_Police_CarParking::LevelSelect(int No) {
  app_flow::SetActive(LevelPanel_PC, false);
  app_flow::SetActive(LoadingPanel_PC, true);
  // Static, because this component goes with its scene while the number must still be there when
  // the parking scene starts.
  LevelNo = No;
  StartRoutine(Delay_Laod1());
  app_flow::WithAds([](AdManager& ads) { ads.ShowRectangleBannerBottomLeft(); });
}

void LevelSelection_Police_CarParking::Back() { bl::Scenes::Load(SceneNames::ModesSelection); }

bl::Routine LevelSelection_Police_CarParking::Delay_Laod1() {
  return app_flow::AdBreak(5, [] { bl::Scenes::Load(SceneNames::GamePlayParking); });
}

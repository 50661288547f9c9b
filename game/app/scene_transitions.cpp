/*
 * Holds the timed ad wait and the choice of next scene that the flow's transitions share.
 */
#include "game/app/scene_transitions.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/app/scene_refs.h"
#include "game/framework/store_keys.h"

namespace app_flow {

bl::Routine AdBreak(double after, std::function<void()> then) {
  co_await bl::Seconds(2);
  WithAds([](AdManager& ads) { ads.ShowInterstitialAd(); });
  co_await bl::Seconds(after);
  if (then) then();
}

void NextLevelOrHome(int& levelNo, int current, int levelCount) {
  // With 5 levels, current 3 passes (3 < 4) and level 4 follows; current 4 is the last.
  if (current < levelCount - 1) {
    levelNo = current + 1;
    bl::Scenes::Load(bl::Scenes::ActiveIndex());
  } else {
    bl::Scenes::Load(SceneNames::Main);
  }
}

}  // namespace app_flow

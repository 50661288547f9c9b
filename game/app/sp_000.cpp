/*
 * Drives the startup from one timed routine: banners at 2 s and 4 s, the scene change at 8 s, with
 * or without an ad service.
 */
#include "game/app/sp_000.h"

#include "engine/core/scene.h"
#include "game/app/scene_refs.h"
#include "game/framework/store_keys.h"

void SP_000::OnStart() { StartRoutine(Delay()); }

bl::Routine SP_000::Delay() {
  co_await bl::Seconds(2);
  app_flow::WithAds([](AdManager& ads) { ads.ShowBannerTopLeft(); });
  co_await bl::Seconds(2);
  app_flow::WithAds([](AdManager& ads) { ads.ShowBannerTopRight(); });
  co_await bl::Seconds(4);
  bl::Scenes::Load(SceneNames::SP1);
}

// What a run of the game is made of: its modules and its start values.
#include "apps/bluelight/runner.h"
#include "content/build_list.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/fx/fx.h"
#include "engine/input/input.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/physics/trigger_view.h"
#include "engine/render/render.h"
#include "engine/store/store.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/app/app.h"
#include "game/framework/auto_loader.h"
#include "game/framework/store_keys.h"
#include "platform/ads/ads.h"

namespace app {

// The parsed configuration is thrown away; only success and the message matter here. main calls
// this before any run, so a bad --ads value ends with exit code 2, and InstallModules parses the
// same map again for the real configuration.
bool CheckGameOptions(const Options& options, std::string& error) {
  bl::AdsConfig ads;
  return bl::ParseAdsConfig(options.ads, ads, error);
}

void InstallModules(bl::Runtime& rt, const Options& options) {
  content::RegisterMedia();
  rt.AddModule<bl::InputSystem>();
  // With --fresh the store gets no path at all, so neither --store nor the default location is
  // consulted.
  if (options.fresh)
    rt.AddModule<bl::Store>();
  else
    rt.AddModule<bl::Store>(StorePath(options));
  rt.AddModule<bl::Physics>();
  rt.AddModule<bl::TriggerVolumeView>().tagColors[std::string(Tags::Fail)] = bl::Color::Red();
  rt.AddModule<bl::Tweens>();
  rt.AddModule<bl::Navigation>();
  rt.AddModule<bl::Animation>();
  rt.AddModule<bl::RenderSystem>();
  if (options.debugDraw) bl::DebugDraw::SetEnabled(true);
  rt.AddModule<bl::UiSystem>();
  rt.AddModule<bl::AudioSystem>();
  rt.AddModule<bl::FxSystem>();
  bl::AdsConfig ads;
  std::string error;
  // main has already put the same values through CheckGameOptions, so this branch serves callers
  // that skip that check.
  if (!bl::ParseAdsConfig(options.ads, ads, error)) bl::Log::Error(error + "; the ad network uses its defaults");
  rt.AddModule<bl::AdNetwork>(ads);
  // After the engine modules: the initialisers use the tween settings.
  Korvel::Core::AutoLoader::LoadAutoLoadableObjects();
}

void ApplyStartValues(const Options& options) {
  content::SetDebugControls(options.debug);
  // Without --level the mode is empty and both level numbers keep their values. With chase:3 the
  // chase number becomes 3 and the parking number is left alone.
  if (options.levelMode.empty()) return;
  bl::Log::Info("Start level " + options.levelMode + ":" + std::to_string(options.levelNumber));
  if (options.levelMode == "chase") LevelSelection::LevelNo = options.levelNumber;
  if (options.levelMode == "parking") LevelSelection_Police_CarParking::LevelNo = options.levelNumber;
}

}  // namespace app

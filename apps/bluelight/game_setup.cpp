// What a run of the game is made of: its modules and its start values.
#include "apps/bluelight/runner.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/store/store.h"
#include "engine/tween/tween.h"
#include "game/framework/auto_loader.h"

namespace app {

void InstallModules(bl::Runtime& rt, const Options& options) {
  if (options.fresh)
    rt.AddModule<bl::Store>();
  else
    rt.AddModule<bl::Store>(options.storePath.empty() ? DefaultStorePath() : options.storePath);
  rt.AddModule<bl::Physics>();
  rt.AddModule<bl::Tweens>();
  // After the engine modules: the initialisers use the tween settings.
  Korvel::Core::AutoLoader::LoadAutoLoadableObjects();
}

void ApplyStartValues(const Options& options) {
  if (!options.levelMode.empty())
    bl::Log::Info("Start level " + options.levelMode + ":" + std::to_string(options.levelNumber));
}

KeyNameCheck KnownKeyName() { return nullptr; }

void ApplyInputAction(const ScriptAction& a) {
  bl::Log::Warning("Script line " + std::to_string(a.line) + ": " + a.action + " has no input layer to reach");
}

}  // namespace app

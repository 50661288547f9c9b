// What a run of the game is made of: its modules and its start values.
#include "apps/bluelight/runner.h"
#include "engine/anim/animation.h"
#include "engine/core/core.h"
#include "engine/nav/navigation.h"

namespace app {

void InstallModules(bl::Runtime& rt, const Options& /*options*/) {
  rt.AddModule<bl::Navigation>();
  rt.AddModule<bl::Animation>();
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

// What the whole-game benchmarks share: a fresh runtime with every module of
// a run, and script actions applied as a script would.
#pragma once

#include <memory>

#include "apps/bluelight/runner.h"
#include "content/build_list.h"
#include "engine/core/core.h"
#include "game/ads/ads.h"
#include "game/app/app.h"
#include "game/chase/chase.h"

namespace blbench {

inline void Act(const char* action, const char* target, const char* at = "") {
  app::ScriptAction a;
  a.action = action;
  a.target = target;
  a.atObject = at;
  app::ApplyAction(a);
}

// The game's statics reset, then a runtime with the build list and every module
// `options` asks for (a fresh store unless the caller says otherwise).
inline std::unique_ptr<bl::Runtime> FreshGameRuntime(app::Options options = {}) {
  app_flow::ResetStatics();
  AdManager::ResetStatics();
  chase::ResetStatics();
  auto rt = std::make_unique<bl::Runtime>();
  rt->SetBuildList(content::BuildList());
  options.fresh = true;
  app::InstallModules(*rt, options);
  return rt;
}

}  // namespace blbench

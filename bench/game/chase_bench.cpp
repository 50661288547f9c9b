// A whole frame of chase level 0 during the drive: every module of a run,
// the level's traffic on its paths, the criminal car out, the police car
// started (standing, so the chase never ends while it is timed). Reported
// as simulated frames per second.
#include <benchmark/benchmark.h>

#include <memory>

#include "apps/bluelight/runner.h"
#include "content/build_list.h"
#include "engine/core/core.h"
#include "game/ads/ads.h"
#include "game/app/app.h"
#include "game/chase/chase.h"
#include "platform/waypoints/waypoints.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

void Act(const char* action, const char* target, const char* at = "") {
  app::ScriptAction a;
  a.action = action;
  a.target = target;
  a.atObject = at;
  app::ApplyAction(a);
}

void BM_ChaseLevelFrame(benchmark::State& state) {
  bl::Log::SetQuiet(true);
  app_flow::ResetStatics();
  AdManager::ResetStatics();
  chase::ResetStatics();
  {
    auto rt = std::make_unique<bl::Runtime>();
    rt->SetBuildList(content::BuildList());
    app::Options options;
    options.fresh = true;
    app::InstallModules(*rt, options);
    LevelSelection::LevelNo = 0;
    rt->LoadNow(bl::Scenes::IndexOf("Game_Play"));
    rt->Run(300, kDt);
    Act("click", "btn_Skip_0");
    rt->Run(30, kDt);
    Act("place", "Char_controller_Simple", "Door_Spot");
    rt->Run(360, kDt);
    Act("click", "EngStartUP_Data");
    rt->Run(2, kDt);
    Game_PLay* gm = Game_PLay::instanceGM;
    int moving = 0;
    for (auto* f : gm->Traffic_Lev[0]->GetComponentsInChildren<bl::WaypointFollower>()) moving += f->Enabled();
    for (auto _ : state) rt->Step(kDt);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["traffic_moving"] = moving;
    state.counters["objects"] = bl::Scenes::Active().ObjectCount();
  }
  AdManager::ResetStatics();
  chase::ResetStatics();
  bl::Log::SetQuiet(false);
}
BENCHMARK(BM_ChaseLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// A whole frame of chase level 0: every module of a run, the level's traffic
// on its paths, the criminal car out, the police car started. Standing (the
// chase never ends while it is timed) and driving (gas and steering held, so
// the car circles among the traffic). Reported as simulated frames per second
// and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "apps/bluelight/runner.h"
#include "bench/support/alloc_counter.h"
#include "bench/support/game_bench.h"
#include "content/build_list.h"
#include "engine/core/core.h"
#include "game/ads/ads.h"
#include "game/app/app.h"
#include "game/chase/chase.h"
#include "platform/waypoints/waypoints.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

using blbench::Act;

void Key(const char* key, bool down) {
  app::ScriptAction a;
  a.action = down ? "key_down" : "key_up";
  a.key = key;
  app::ApplyAction(a);
}

// Chase level 0 up to the police car's engine start.
std::unique_ptr<bl::Runtime> StartChase() {
  bl::Log::SetQuiet(true);
  auto rt = blbench::FreshGameRuntime();
  LevelSelection::LevelNo = 0;
  rt->LoadNow(bl::Scenes::IndexOf("Game_Play"));
  rt->Run(300, kDt);
  Act("click", "btn_Skip_0");
  rt->Run(30, kDt);
  Act("place", "Char_controller_Simple", "Door_Spot");
  rt->Run(360, kDt);
  Act("click", "EngStartUP_Data");
  rt->Run(2, kDt);
  return rt;
}

void EndChase(std::unique_ptr<bl::Runtime> rt) {
  rt.reset();
  AdManager::ResetStatics();
  chase::ResetStatics();
  bl::Log::SetQuiet(false);
}

int TrafficMoving() {
  int moving = 0;
  if (Game_PLay* gm = Game_PLay::instanceGM)
    for (auto* f : gm->Traffic_Lev[0]->GetComponentsInChildren<bl::WaypointFollower>()) moving += f->Enabled();
  return moving;
}

// The timed frames, apart so an instruction count can be limited to them
// (valgrind --tool=callgrind --toggle-collect='*TimedFrames*'). Returns the
// heap allocations of the frames themselves (not the benchmark loop's own).
[[gnu::noinline]] int64_t TimedFrames(benchmark::State& state, bl::Runtime& rt) {
  int64_t allocs = 0;
  for (auto _ : state) {
    const int64_t before = blbench::AllocationCount();
    rt.Step(kDt);
    allocs += blbench::AllocationCount() - before;
  }
  return allocs;
}

void Report(benchmark::State& state, int64_t allocs, int moving) {
  const double frames = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
  state.counters["traffic_moving"] = moving;
  state.counters["objects"] = bl::Scenes::Active().ObjectCount();
  // Still in the level at the end (no win, loss or scene switch meanwhile).
  state.counters["in_chase"] = Game_PLay::instanceGM != nullptr;
}

void BM_ChaseLevelFrame(benchmark::State& state) {
  auto rt = StartChase();
  int moving = TrafficMoving();
  Report(state, TimedFrames(state, *rt), moving);
  EndChase(std::move(rt));
}
BENCHMARK(BM_ChaseLevelFrame)->Unit(benchmark::kMicrosecond);

// Driving: the same frames with the wheels turning, the camera following and
// the wheel rays hitting a moving ground. A fixed count of frames, so runs
// before and after a change play the same drive.
void BM_ChaseDriveFrame(benchmark::State& state) {
  auto rt = StartChase();
  Key("W", true);
  Key("D", true);
  rt->Run(120, kDt);  // up to speed
  int moving = TrafficMoving();
  Report(state, TimedFrames(state, *rt), moving);
  Key("W", false);
  Key("D", false);
  EndChase(std::move(rt));
}
BENCHMARK(BM_ChaseDriveFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

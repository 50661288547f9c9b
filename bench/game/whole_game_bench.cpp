// Whole-game frames of every level, headless, as the bot plays them: each
// chase level's drive (the bot at the wheel after the criminal, traffic on
// the streets) and its fight on foot (the bot standing by, the scene
// running), and each parking level's way into the bay. The bot brings each
// run to its phase with a player's inputs only, then the timed frames
// follow at a fixed 1/60 s. Reported as simulated frames per second and
// milliseconds a frame.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "apps/bluelight/bot/bot.h"
#include "bench/support/game_bench.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/chase/chase.h"
#include "game/parking/parking.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kTimedFrames = 600;
constexpr int kMaxWarmUpFrames = 60 * 120;

bool Driving() {
  Game_PLay* gm = Game_PLay::instanceGM;
  return gm && gm->UI_Game && gm->UI_Game->ActiveInHierarchy();
}

bool Fighting() {
  Game_PLay* gm = Game_PLay::instanceGM;
  return gm && gm->canv_1 && gm->canv_1->IsActiveAndEnabled();
}

// A level with the bot playing it, stepped until `ready`; false when it never got there.
std::unique_ptr<bl::Runtime> Reach(bot::Goal goal, const char* scene, const std::function<bool()>& ready,
                                   bot::Bot*& player) {
  bl::Log::SetQuiet(true);
  app::Options options;
  options.ads["fill"] = "0";  // no full-screen ad over the timed frames
  auto rt = blbench::FreshGameRuntime(options);
  if (goal.kind == bot::Goal::Chase) LevelSelection::LevelNo = goal.level;
  if (goal.kind == bot::Goal::Parking) LevelSelection_Police_CarParking::LevelNo = goal.level;
  player = &rt->AddModule<bot::Bot>(std::vector<bot::Goal>{goal});
  rt->LoadNow(bl::Scenes::IndexOf(scene));
  for (int i = 0; i < kMaxWarmUpFrames && !ready(); ++i) rt->Step(kDt);
  if (!ready()) return nullptr;
  return rt;
}

void End(std::unique_ptr<bl::Runtime> rt) {
  rt.reset();
  AdManager::ResetStatics();
  chase::ResetStatics();
  bl::Log::SetQuiet(false);
}

void Time(benchmark::State& state, bl::Runtime& rt) {
  for (auto _ : state) rt.Step(kDt);
  auto frames = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["objects"] = bl::Scenes::Active().ObjectCount();
}

void BM_LevelChaseDrive(benchmark::State& state) {
  bot::Bot* player = nullptr;
  auto rt = Reach({bot::Goal::Chase, static_cast<int>(state.range(0))}, "Game_Play", Driving, player);
  if (!rt) {
    state.SkipWithError("the bot never got to drive");
    End(nullptr);
    return;
  }
  Time(state, *rt);
  state.counters["still_driving"] = Driving();
  End(std::move(rt));
}
BENCHMARK(BM_LevelChaseDrive)->DenseRange(0, 4)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

// Level 2 has no fight: the catch completes it.
void BM_LevelChaseFight(benchmark::State& state) {
  bot::Bot* player = nullptr;
  auto rt = Reach({bot::Goal::Chase, static_cast<int>(state.range(0))}, "Game_Play", Fighting, player);
  if (!rt) {
    state.SkipWithError("the bot never got to the fight");
    End(nullptr);
    return;
  }
  player->Stand(true);  // the fight goes on as long as it is timed
  Time(state, *rt);
  End(std::move(rt));
}
BENCHMARK(BM_LevelChaseFight)->Arg(0)->Arg(1)->Arg(3)->Arg(4)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

void BM_LevelParking(benchmark::State& state) {
  bot::Bot* player = nullptr;
  auto ready = [] { return bl::Scenes::ActiveName() == "Game_Play_P_Parking"; };
  auto rt = Reach({bot::Goal::Parking, static_cast<int>(state.range(0))}, "Game_Play_P_Parking", ready, player);
  if (!rt) {
    End(nullptr);
    return;
  }
  Time(state, *rt);
  End(std::move(rt));
}
BENCHMARK(BM_LevelParking)->DenseRange(0, 4)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

}  // namespace

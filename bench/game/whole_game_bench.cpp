// Whole-game frames of every level, headless, as the bot plays them: each
// chase level's drive (the bot at the wheel after the criminal, traffic on
// the streets) and its fight on foot (the bot standing by, the scene
// running), and each parking level's way into the bay; and the fight's
// stress case: "Range_1" with 30 soldiers and 200 bullets in flight. The bot brings each
// run to its phase with a player's inputs only, then the timed frames
// follow at a fixed 1/60 s. Reported as simulated frames per second and
// milliseconds a frame.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "apps/bluelight/bot/bot.h"
#include "bench/support/game_bench.h"
#include "content/rigs/soldier.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/chase/chase.h"
#include "game/framework/framework.h"
#include "game/parking/parking.h"
#include "game/shooter/shooter.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kTimedFrames = 600;
constexpr int kMaxWarmUpFrames = 60 * 300;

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
// 26 soldiers added to the range's own, in rows across the yard, and a
// volley of 200 rifle bullets over them every 10 frames (out of the timing).
// Target: under 2 ms a frame.
void BM_LevelFightStress(benchmark::State& state) {
  bl::Log::SetQuiet(true);
  Korvel::ResetStatics();
  Brassfire::ResetShooterStatics();
  auto rt = blbench::FreshGameRuntime();
  rt->LoadNow(bl::Scenes::IndexOf("Range_1"));
  rt->Run(10, kDt);
  for (int i = 0; i < 26; ++i) {
    content::SoldierPlan plan;
    plan.name = "Stress_" + std::to_string(i);
    plan.feet = {-12.0f + 3.0f * static_cast<float>(i % 9), 0, 20.0f + 2.5f * static_cast<float>(i / 9)};
    plan.yaw = 180;
    content::BuildSoldier(plan);
  }
  rt->Run(30, kDt);
  int frame = 0, alive = 0;
  for (auto _ : state) {
    if (frame % 10 == 0) {
      state.PauseTiming();
      blbench::Volley(static_cast<int>(state.range(0)), kDt);
      rt->Step(kDt);
      state.ResumeTiming();
    }
    rt->Step(kDt);
    ++frame;
  }
  for (bl::GameObject* r : bl::Scenes::Active().Roots())
    for (auto* e : r->GetComponentsInChildren<Brassfire::EnemyBehaviour>()) alive += e->IsAlive();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["soldiers_alive"] = alive;
  rt.reset();
  Korvel::ResetStatics();
  Brassfire::ResetShooterStatics();
  bl::Log::SetQuiet(false);
}
BENCHMARK(BM_LevelFightStress)->Arg(200)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LevelParking)->DenseRange(0, 4)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

}  // namespace

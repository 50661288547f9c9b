// Frame loop and routine costs.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/core.h"

namespace {

class Tick : public bl::Component {
 public:
  int n = 0;
  void OnFrame() override { benchmark::DoNotOptimize(++n); }
};

class Waiter : public bl::Component {
 public:
  int n = 0;
  bl::Routine Loop() {
    for (;;) {
      co_await bl::NextFrame();
      benchmark::DoNotOptimize(++n);
    }
  }
};

// One frame with N active objects, one per-frame component each.
void BM_FrameEmpty(benchmark::State& state) {
  bl::Log::SetQuiet(true);
  auto rt = std::make_unique<bl::Runtime>();
  for (int i = 0; i < state.range(0); ++i) bl::GameObject::Create("o")->AddComponent<Tick>();
  rt->Step(1.0 / 60);
  for (auto _ : state) rt->Step(1.0 / 60);
}
BENCHMARK(BM_FrameEmpty)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// N routines each waiting one frame, resumed (the frame's routine pass only).
void BM_RoutineResume(benchmark::State& state) {
  bl::Log::SetQuiet(true);
  auto rt = std::make_unique<bl::Runtime>();
  auto* w = bl::GameObject::Create("w")->AddComponent<Waiter>();
  for (int i = 0; i < state.range(0); ++i) w->StartRoutine(w->Loop());
  rt->Step(1.0 / 60);
  for (auto _ : state) rt->Step(1.0 / 60);
}
BENCHMARK(BM_RoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

// World position of a leaf with `depth` ancestors, none of them moved.
void BM_TransformDeep(benchmark::State& state) {
  bl::Log::SetQuiet(true);
  auto rt = std::make_unique<bl::Runtime>();
  bl::GameObject* o = bl::GameObject::Create("root");
  o->transform.SetLocalPosition({1, 2, 3});
  o->transform.SetLocalRotation(bl::Quaternion::Euler({0, 30, 0}));
  for (int i = 0; i < state.range(0); ++i) {
    o = bl::GameObject::Create("child", o);
    o->transform.SetLocalPosition({0, 1, 2});
    o->transform.SetLocalRotation(bl::Quaternion::Euler({10, 0, 5}));
  }
  bl::Transform& leaf = o->transform;
  for (auto _ : state) {
    benchmark::DoNotOptimize(leaf.Position());
    benchmark::ClobberMemory();  // read it afresh each time
  }
}
BENCHMARK(BM_TransformDeep)->Arg(1)->Arg(8);

// The same count of plain std::function calls, for the ratio.
void BM_PlainCallback(benchmark::State& state) {
  int n = 0;
  std::vector<std::function<void()>> fns;
  for (int i = 0; i < state.range(0); ++i) fns.emplace_back([&n] { benchmark::DoNotOptimize(++n); });
  for (auto _ : state)
    for (auto& f : fns) f();
}
BENCHMARK(BM_PlainCallback)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

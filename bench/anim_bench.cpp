// Animation: one frame of 200 character rigs (transitions, events, 17-bone
// poses), walking on the base layer alone, and walking diagonally in the
// locomotion tree with a reload on the upper-body layer.
#include <benchmark/benchmark.h>

#include <functional>

#include "bench/support/alloc_counter.h"
#include "content/rigs/character_rig.h"
#include "engine/core/core.h"

namespace {

// Builds n player rigs in a grid, lets `setup` give each its parameters,
// settles them for half a second and times one frame.
void RunRigs(benchmark::State& state, const std::function<void(bl::Animator&, int, int&)>& setup) {
  const int n = static_cast<int>(state.range(0));
  bl::Log::SetQuiet(true);
  bl::Runtime rt;
  rt.AddModule<bl::Animation>();
  int events = 0;
  for (int i = 0; i < n; ++i) {
    bl::GameObject* o = bl::GameObject::Create("Character");
    o->transform.SetPosition({static_cast<float>(i % 20) * 2, 0, static_cast<float>(i / 20) * 2});
    setup(*content::BuildCharacterRig(*o).animator, i, events);
  }
  for (int i = 0; i < 30; ++i) rt.Step(1.0 / 60);
  int64_t allocs = 0;
  for (auto _ : state) {
    int64_t before = blbench::AllocationCount();
    rt.Step(1.0 / 60);
    allocs += blbench::AllocationCount() - before;
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
  benchmark::DoNotOptimize(events);
  bl::Log::Clear();
}

void BM_AnimatorUpdate(benchmark::State& state) {
  RunRigs(state, [](bl::Animator& a, int i, int& events) {
    a.RegisterEvent("PlayFootstepSound", [&events] { ++events; });
    a.SetFloat("Forward", 1);
    a.SetBool("IsRun", i % 2 == 1);
  });
}
BENCHMARK(BM_AnimatorUpdate)->Arg(200)->Unit(benchmark::kMicrosecond);

// Forward and a little right: two strides of the tree blend; each rig starts
// the next reload as the last one ends, so the upper layer always plays.
void BM_AnimatorLayers(benchmark::State& state) {
  RunRigs(state, [](bl::Animator& a, int, int& events) {
    a.RegisterEvent("PlayFootstepSound", [&events] { ++events; });
    a.RegisterEvent("FinishedReloading", [&a, &events] {
      ++events;
      a.SetTrigger("Reload");
    });
    a.SetFloat("Forward", 1);
    a.SetFloat("Strafe", 0.6f);
    a.SetTrigger("Reload");
  });
}
BENCHMARK(BM_AnimatorLayers)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

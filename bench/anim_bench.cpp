// Animation: one frame of 200 walking character rigs (transitions, events,
// 17-bone poses).
#include <benchmark/benchmark.h>

#include "bench/support/alloc_counter.h"
#include "content/rigs/character_rig.h"
#include "engine/core/core.h"

namespace {

void BM_AnimatorUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  bl::Log::SetQuiet(true);
  bl::Runtime rt;
  rt.AddModule<bl::Animation>();
  int steps = 0;
  std::vector<bl::Animator*> animators;
  for (int i = 0; i < n; ++i) {
    bl::GameObject* o = bl::GameObject::Create("Character");
    o->transform.SetPosition({static_cast<float>(i % 20) * 2, 0, static_cast<float>(i / 20) * 2});
    bl::Animator* a = content::BuildCharacterRig(*o).animator;
    a->RegisterEvent("PlayFootstepSound", [&steps] { ++steps; });
    a->SetFloat("Forward", 1);
    a->SetBool("IsRun", i % 2 == 1);
    animators.push_back(a);
  }
  for (int i = 0; i < 30; ++i) rt.Step(1.0 / 60);
  int64_t allocs = 0;
  for (auto _ : state) {
    int64_t before = blbench::AllocationCount();
    rt.Step(1.0 / 60);
    allocs += blbench::AllocationCount() - before;
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
  benchmark::DoNotOptimize(steps);
  bl::Log::Clear();
}
BENCHMARK(BM_AnimatorUpdate)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

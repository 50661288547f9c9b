// Advancing 10,000 float tweens: our module against tweeny stepping the same
// tweens (linear, 1 to 2 s, looping), with the heap allocations counted.
#include <benchmark/benchmark.h>

#include <cstdint>  // tweeny's headers use the fixed-width types without including it
#include <vector>

#include <tweeny/tweeny.h>

#include "bench/support/alloc_counter.h"
#include "engine/tween/tween.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
float DurationOf(int i) { return 1.0f + static_cast<float>(i % 5) * 0.25f; }

// Returns the allocations made since `before` (counted before the report adds its own).
int64_t ReportAllocations(benchmark::State& state, int64_t before, int64_t steps) {
  const int64_t allocs = blbench::AllocationCount() - before;
  state.counters["allocs_per_step"] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0.0;
  state.SetItemsProcessed(steps * state.range(0));
  return allocs;
}

void BM_TweenUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  bl::Tweens tweens;
  tweens.Reserve(n, 0);
  std::vector<float> values(n, 0.0f);
  for (int i = 0; i < n; ++i) tweens.To(&values[i], 1.0f, DurationOf(i)).Repeat(-1);
  tweens.Advance(kDt, kDt);
  const int64_t before = blbench::AllocationCount();
  int64_t steps = 0;
  for (auto _ : state) {
    tweens.Advance(kDt, kDt);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
    ++steps;
  }
  if (ReportAllocations(state, before, steps) != 0) state.SkipWithError("advancing tweens allocated");
}
BENCHMARK(BM_TweenUpdate)->Arg(10000);

void BM_TweenyStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(n);
  std::vector<float> values(n, 0.0f);
  for (int i = 0; i < n; ++i)
    tweens.push_back(tweeny::from(0.0f).to(1.0f).during(static_cast<int32_t>(DurationOf(i) * 1000)));
  const int32_t stepMs = 16;
  const int64_t before = blbench::AllocationCount();
  int64_t steps = 0;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      tweeny::tween<float>& t = tweens[i];
      values[i] = t.step(stepMs);
      if (t.progress() >= 1.0f) t.seek(0.0f);
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
    ++steps;
  }
  ReportAllocations(state, before, steps);
}
BENCHMARK(BM_TweenyStep)->Arg(10000);

}  // namespace

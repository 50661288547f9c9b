// The event bus against the plain loop it replaces, and subscription cost.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "game/framework/events.h"

namespace {

using Korvel::Events;
using Korvel::Handler;

struct Listener {
  int64_t hits = 0;
  void OnPlayerDied() { ++hits; }
};

void ReportAllocations(benchmark::State& state, int64_t before) {
  state.counters["allocs_per_raise"] =
      benchmark::Counter(static_cast<double>(blbench::AllocationCount() - before) /
                         static_cast<double>(std::max<int64_t>(1, state.iterations())));
}

void BM_EventRaise(benchmark::State& state) {
  Events::ResetAll();
  std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
  for (Listener& l : listeners) Events::PlayerDied += Korvel::Bind<&Listener::OnPlayerDied>(&l);
  int64_t before = blbench::AllocationCount();
  for (auto _ : state) {
    Events::PlayerDied.Call();
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(listeners.front().hits);
  Events::ResetAll();
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10)->Arg(100);

// The plain alternative, kept where a channel lives (a static) and walked
// the way a raise walks its live list: newest first, re-reading the count
// after every call, since a handler may change the list.
std::vector<std::function<void()>> g_functions;

void BM_StdFunctionLoop(benchmark::State& state) {
  std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
  g_functions.clear();
  for (Listener& l : listeners) g_functions.emplace_back([&l] { l.OnPlayerDied(); });
  int64_t before = blbench::AllocationCount();
  for (auto _ : state) {
    int i = static_cast<int>(g_functions.size()) - 1;
    while (i >= 0 && i < static_cast<int>(g_functions.size())) {
      g_functions[static_cast<size_t>(i)]();
      --i;
    }
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(listeners.front().hits);
  g_functions.clear();
}
BENCHMARK(BM_StdFunctionLoop)->Arg(1)->Arg(10)->Arg(100);

void BM_Subscribe(benchmark::State& state) {
  Events::ResetAll();
  std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
  for (Listener& l : listeners) Events::PlayerDied += Korvel::Bind<&Listener::OnPlayerDied>(&l);
  Listener extra;
  const Handler<> h = Korvel::Bind<&Listener::OnPlayerDied>(&extra);
  for (auto _ : state) {
    Events::PlayerDied += h;
    Events::PlayerDied -= h;
    benchmark::ClobberMemory();
  }
  Events::ResetAll();
}
BENCHMARK(BM_Subscribe)->Arg(100);

}  // namespace

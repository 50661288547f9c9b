// Store hot paths: a write that changes nothing, and one frame's commit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/core/core.h"
#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;

// A store file in a folder of its own, removed afterwards.
struct TempStore {
  explicit TempStore(const char* name)
      : dir(fs::temp_directory_path() / (std::string("bl_bench_") + name + "_" + std::to_string(getpid()))) {
    fs::remove_all(dir);
  }
  ~TempStore() { fs::remove_all(dir); }
  std::string Path() const { return (dir / "store.db").string(); }
  fs::path dir;
};

// Settings code writes its value every frame whether or not it changed.
void BM_StoreUnchangedWrite(benchmark::State& state) {
  TempStore tmp("unchanged");
  bl::Runtime rt;
  bl::Store& store = rt.AddModule<bl::Store>(tmp.Path());
  store.SetInt("AutoShot", 1);
  store.SetString("Name_Farst", "A first name longer than a small string");
  rt.Step(1.0 / 60.0);
  int64_t commits = store.CommitCount();
  int64_t allocs = blbench::AllocationCount();
  for (auto _ : state) {
    store.SetInt("AutoShot", 1);
    store.SetString("Name_Farst", "A first name longer than a small string");
    benchmark::DoNotOptimize(store.PendingCount());
  }
  state.counters["allocs_per_write"] =
      static_cast<double>(blbench::AllocationCount() - allocs) / (2.0 * static_cast<double>(state.iterations()));
  rt.Step(1.0 / 60.0);
  if (store.PendingCount() != 0 || store.CommitCount() != commits)
    state.SkipWithError("an unchanged write reached the file");
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_StoreUnchangedWrite);

// One frame in which `n` keys change: the writes plus the frame-end commit.
void BM_StoreFrameCommit(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TempStore tmp("commit");
  bl::Runtime rt;
  bl::Store& store = rt.AddModule<bl::Store>(tmp.Path());
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("UnlockLevel_" + std::to_string(i));
  int32_t value = 0;
  int64_t commits = store.CommitCount();
  for (auto _ : state) {
    ++value;
    for (const std::string& k : keys) store.SetInt(k, value);
    rt.Step(1.0 / 60.0);
  }
  if (store.CommitCount() - commits != static_cast<int64_t>(state.iterations()))
    state.SkipWithError("expected one transaction per frame");
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StoreFrameCommit)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

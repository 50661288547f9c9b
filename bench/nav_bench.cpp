// Navigation: building a large level's mesh, and one frame of 100 agents
// chasing moving targets next to Detour's crowd alone on the same mesh.
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"

namespace {

using bl::Vector3;

// 200 m x 200 m of floor and 300 crates and walls of 1 to 6 m, from a fixed seed.
void BuildLevel() {
  bl::GameObject* floor = bl::GameObject::Create("Floor");
  floor->transform.SetPosition({0, -0.5f, 0});
  bl::NavMeshSource::AddBox(*floor, {200, 1, 200}, bl::NavMeshSource::Kind::Walkable);
  bl::RandomStream stream(12345);
  auto rnd = [&stream] { return stream.Value(); };
  for (int i = 0; i < 300; ++i) {
    bl::GameObject* box = bl::GameObject::Create("Box");
    Vector3 size{1 + rnd() * 5, 1 + rnd() * 2, 1 + rnd() * 5};
    box->transform.SetPosition({rnd() * 190 - 95, size.y * 0.5f, rnd() * 190 - 95});
    box->transform.SetEulerAngles({0, rnd() * 90, 0});
    bl::NavMeshSource::AddBox(*box, size, bl::NavMeshSource::Kind::Obstacle);
  }
}

// A runtime with the navigation module and the level's mesh built.
struct NavLevel {
  NavLevel() {
    bl::Log::SetQuiet(true);
    BuildLevel();
    nav.Build();
  }
  ~NavLevel() { bl::Log::Clear(); }
  bl::Runtime rt;
  bl::Navigation& nav = rt.AddModule<bl::Navigation>();
};

void BM_NavMeshBuild(benchmark::State& state) {
  NavLevel level;
  bl::Navigation& nav = level.nav;
  for (auto _ : state) {
    nav.ClearCache();
    if (!nav.Build()) state.SkipWithError("no mesh");
  }
  state.counters["polygons"] = nav.PolygonCount();
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// A shooting arena that appears later: 160 m x 160 m of ground and 200
// walls and crates, static colliders only, built as a region from the
// request to a usable mesh. Reports the CPU time of all the build's threads
// and the main thread's share (taking the geometry, then the mesh).
void BM_NavRegionBuild(benchmark::State& state) {
  bl::Log::SetQuiet(true);
  bl::Runtime rt;
  bl::Navigation& nav = rt.AddModule<bl::Navigation>();
  nav.settings.walkableLayers = 1u << 8;
  nav.settings.obstacleLayers = 1u << 9;
  bl::GameObject* ground = bl::GameObject::Create("Ground");
  ground->layer = 8;
  ground->transform.SetPosition({0, -0.5f, 0});
  ground->AddComponent<bl::BoxCollider>()->size = {400, 1, 400};
  bl::RandomStream stream(4242);
  auto rnd = [&stream] { return stream.Value(); };
  for (int i = 0; i < 200; ++i) {
    bl::GameObject* box = bl::GameObject::Create("Cover");
    box->layer = 9;
    Vector3 size{1 + rnd() * 6, 1 + rnd() * 2, 1 + rnd() * 6};
    box->transform.SetPosition({rnd() * 150 - 75, size.y * 0.5f, rnd() * 150 - 75});
    box->transform.SetEulerAngles({0, rnd() * 90, 0});
    box->AddComponent<bl::BoxCollider>()->size = size;
  }
  double cpu = 0, mainMs = 0, applyMs = 0, wall = 0;
  int threads = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    nav.RequestRegionBuild({0, 0, 0}, {160, 160});
    auto t1 = std::chrono::steady_clock::now();
    if (!nav.FinishRegionBuild()) state.SkipWithError("no mesh");
    const bl::NavRegionStats& stats = nav.LastRegionStats();
    cpu += stats.cpuMs;
    wall += stats.wallMs;
    threads = stats.threads;
    // The main thread: the request, and the hand-over measured apart from the wait.
    mainMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    applyMs += stats.applyMs;
    state.counters["polygons"] = stats.polygons;
    state.counters["tiles"] = stats.tiles;
  }
  double n = static_cast<double>(state.iterations());
  state.counters["wall_ms"] = wall / n;
  state.counters["cpu_ms"] = cpu / n;
  state.counters["request_ms"] = mainMs / n;
  state.counters["apply_ms"] = applyMs / n;
  state.counters["threads"] = threads;
  bl::Log::Clear();
}
BENCHMARK(BM_NavRegionBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr float kDt = 1.0f / 60.0f;
constexpr int kTargets = 10;

// Targets circle through the level; agent i chases target i % 10 and, like
// the enemies, renews its destination every fourth frame.
Vector3 TargetAt(int i, int frame) {
  float a = frame * 0.01f + i * 0.628f;
  float r = 20 + 6 * i;
  return {r * std::cos(a), 0, r * std::sin(a)};
}

std::vector<Vector3> Starts(bl::Navigation& nav, int n) {
  std::vector<Vector3> out;
  for (int i = 0; out.size() < static_cast<size_t>(n); ++i) {
    Vector3 p;
    float a = i * 2.4f, r = 10 + (i % 37) * 2.2f;
    if (nav.SamplePosition({r * std::cos(a), 0, r * std::sin(a)}, 2, &p)) out.push_back(p);
  }
  return out;
}

void BM_AgentsUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  NavLevel level;
  bl::Runtime& rt = level.rt;
  bl::Navigation& nav = level.nav;
  std::vector<bl::NavAgent*> agents;
  for (const Vector3& p : Starts(nav, n)) {
    bl::GameObject* o = bl::GameObject::Create("Enemy");
    o->transform.SetPosition(p);
    auto* a = o->AddComponent<bl::NavAgent>();
    a->speed = 5;
    a->acceleration = 20;
    a->autoBraking = false;
    agents.push_back(a);
  }
  int frame = 0;
  for (int i = 0; i < n; ++i) agents[i]->SetDestination(TargetAt(i % kTargets, 0));
  for (int i = 0; i < 60; ++i) rt.Step(kDt);  // paths planned, crowd under way
  int64_t allocs = 0;
  for (auto _ : state) {
    ++frame;
    int64_t before = blbench::AllocationCount();
    for (int i = frame % 4; i < n; i += 4) agents[i]->SetDestination(TargetAt(i % kTargets, frame));
    rt.Step(kDt);
    allocs += blbench::AllocationCount() - before;
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
}
BENCHMARK(BM_AgentsUpdate)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_DetourCrowdUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  NavLevel level;
  bl::Navigation& nav = level.nav;
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(256, nav.settings.agentRadius * 2, nav.DetourMesh());
  crowd->getEditableFilter(0)->setIncludeFlags(1);
  dtNavMeshQuery* query = nav.DetourQuery();
  dtQueryFilter filter;
  filter.setIncludeFlags(1);
  std::vector<int> ids;
  for (const Vector3& p : Starts(nav, n)) {
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2;
    params.maxAcceleration = 20;
    params.maxSpeed = 5;
    params.collisionQueryRange = params.radius * 12;
    params.pathOptimizationRange = params.radius * 30;
    params.separationWeight = 2;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                         DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    const float pos[3] = {p.x, p.y, p.z};
    ids.push_back(crowd->addAgent(pos, &params));
  }
  const float ext[3] = {10, 10, 10};
  auto request = [&](int i, int frame) {
    Vector3 t = TargetAt(i % kTargets, frame);
    const float c[3] = {t.x, t.y, t.z};
    float nearest[3];
    dtPolyRef ref = 0;
    query->findNearestPoly(c, ext, &filter, &ref, nearest);
    if (ref) crowd->requestMoveTarget(ids[i], ref, nearest);
  };
  int frame = 0;
  for (int i = 0; i < n; ++i) request(i, 0);
  for (int i = 0; i < 60; ++i) crowd->update(kDt, nullptr);
  for (auto _ : state) {
    ++frame;
    for (int i = frame % 4; i < n; i += 4) request(i, frame);
    crowd->update(kDt, nullptr);
  }
  dtFreeCrowd(crowd);
}
BENCHMARK(BM_DetourCrowdUpdate)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

// Traffic: N waypoint followers on one loop plus the player's police car
// circling on a floor, one frame of exactly one physics step.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/alloc_counter.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "platform/vehicle/vehicle.h"
#include "platform/waypoints/waypoints.h"

namespace {

void BM_TrafficStep(benchmark::State& state) {
  bl::Log::SetQuiet(true);
  auto rt = std::make_unique<bl::Runtime>();
  rt->AddModule<bl::InputSystem>();
  rt->AddModule<bl::Physics>();
  bl::GameObject* floor = bl::GameObject::Create("Floor");
  floor->transform.SetPosition({0, -0.5f, 0});
  floor->AddComponent<bl::BoxCollider>()->size = {2000, 1, 2000};
  // A 600 m loop well away from the player's straight.
  auto* path = bl::BuildWaypointPath(nullptr, "Traffic_Path",
                                     {{50, 0, 0}, {50, 0, 150}, {200, 0, 150}, {200, 0, 0}}, 8);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    bl::GameObject* car = bl::GameObject::Create("Traffic_" + std::to_string(i));
    car->tag = "traffic_Car";
    auto* box = car->AddComponent<bl::BoxCollider>();
    box->center = {0, 0.8f, 0};
    box->size = {1.8f, 1.4f, 4};
    bl::BuildCarModel(car, "Model", bl::Color::Gray());
    bl::AddWaypointFollower(car, path, 12, 0, true, 600.0f * i / n);
  }
  bl::PoliceCar player = bl::BuildPoliceCar(nullptr, "Police_Car", {-500, 0, 0}, bl::Quaternion::Identity());
  player.controller->Hold({1, 1, false});  // round and round, on the floor
  rt->Run(50, 0.02);
  int64_t allocs = blbench::AllocationCount();
  for (auto _ : state) rt->Step(0.02);
  state.counters["allocs/frame"] =
      static_cast<double>(blbench::AllocationCount() - allocs) / static_cast<double>(state.iterations());
  state.counters["player_kmh"] = player.controller->SpeedKmh();
}
BENCHMARK(BM_TrafficStep)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

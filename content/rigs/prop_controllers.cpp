#include "content/rigs/prop_controllers.h"

#include "engine/core/log.h"

namespace content {

namespace {

constexpr const char* kBarrier = R"({
  "name": "Barrier",
  "parameters": [{"name": "stoper", "type": "bool"}],
  "clips": [
    {"name": "down", "length": 1, "loop": true,
     "tracks": [{"bone": "Arm", "keys": [{"t": 0, "v": [0, 0, 0]}]}]},
    {"name": "up", "length": 0.6,
     "tracks": [{"bone": "Arm", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.6, "v": [0, 0, 80]}]}]}
  ],
  "states": [{"name": "Down", "clip": "down"}, {"name": "Up", "clip": "up"}],
  "transitions": [
    {"from": "Down", "to": "Up", "duration": 0, "conditions": [{"param": "stoper", "op": "if"}]},
    {"from": "Up", "to": "Down", "duration": 0.6, "conditions": [{"param": "stoper", "op": "ifnot"}]}
  ]
})";

}  // namespace

std::shared_ptr<bl::AnimatorController> BarrierController() {
  static const std::shared_ptr<bl::AnimatorController> shared = [] {
    std::string error;
    auto c = bl::AnimatorController::FromJson(kBarrier, &error);
    if (!c) bl::Log::Error("Barrier controller is broken: " + error);
    return c;
  }();
  return shared;
}

}  // namespace content

/*
 * Holds two animator controllers as JSON text and hands each out as one shared object. An accessor
 * parses its text on the first call and keeps the result in a static; a failed parse is logged
 * once and the null is kept too, so callers may receive null.
 */
#include "content/rigs/prop_controllers.h"

#include "engine/core/log.h"

namespace content {

namespace {

// Raising has no blend because the "up" clip itself turns the arm from 0 to 80 degrees. "down" is
// a single key at 0, so the lowering comes from the 0.6 s blend.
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

// The first and last keys are equal, so the loop closes without a jump.
constexpr const char* kParkedCar = R"({
  "name": "Parked_Car",
  "clips": [
    {"name": "alarm", "length": 0.5, "loop": true,
     "tracks": [{"bone": "Rock", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.125, "v": [0.6, 0, 2.5]},
                                           {"t": 0.375, "v": [-0.6, 0, -2.5]}, {"t": 0.5, "v": [0, 0, 0]}]}]}
  ],
  "states": [{"name": "Alarm", "clip": "alarm"}]
})";

std::shared_ptr<bl::AnimatorController> Load(const char* json, const char* what) {
  std::string error;
  auto c = bl::AnimatorController::FromJson(json, &error);
  if (!c) bl::Log::Error(std::string(what) + " controller is broken: " + error);
  return c;
}

}  // namespace

std::shared_ptr<bl::AnimatorController> ParkedCarController() {
  static const std::shared_ptr<bl::AnimatorController> shared = Load(kParkedCar, "Parked car");
  return shared;
}

std::shared_ptr<bl::AnimatorController> BarrierController() {
  static const std::shared_ptr<bl::AnimatorController> shared = Load(kBarrier, "Barrier");
  return shared;
}

}  // namespace content

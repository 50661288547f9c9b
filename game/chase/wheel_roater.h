#pragma once

#include <vector>

#include "engine/core/component.h"

// Wheel_roater: spins the four wheels of a car that rides a waypoint path
// (its body does not roll them): each frame Wheeels[0..3] turn about their
// own x axis by speed (degrees a second) times the frame time.
class Wheel_roater : public bl::Component {
 public:
  float speed = 720;
  std::vector<bl::GameObject*> Wheeels;

  void OnFrame() override;
};

namespace chase {
// Turns the first `count` wheels of the list.
void SpinWheels(const std::vector<bl::GameObject*>& wheels, int count, float degrees);
}  // namespace chase

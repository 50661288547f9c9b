/*
 * Turns wheels by a frame-time-scaled angle, through a helper that other wheel scripts can share.
 */
#include "game/chase/wheel_roater.h"

#include <algorithm>

#include "engine/core/core.h"

namespace chase {
void SpinWheels(const std::vector<bl::GameObject*>& wheels, int count, float degrees) {
  // Capped at the list's size, so a short list is not read past its end.
  int n = std::min(count, static_cast<int>(wheels.size()));
  for (int i = 0; i < n; ++i)
    if (wheels[i]) wheels[i]->transform.Rotate({degrees, 0, 0});
}
}  // namespace chase

void Wheel_roater::OnFrame() { chase::SpinWheels(Wheeels, 4, speed * bl::Time::DeltaTime()); }

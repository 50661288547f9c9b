/*
 * Adds up frame time and shows the red or the blue object, depending on which half of the period
 * that time falls in.
 */
#include "platform/vehicle/light_bar.h"

#include <cmath>

#include "engine/core/time.h"

namespace bl {

void LightBar::OnEnable() {
  time_ = 0;
  Show();
}

void LightBar::OnFrame() {
  time_ += Time::DeltaTime();
  Show();
}

void LightBar::Show() {
  double p = period > 0.01f ? period : 0.01;
  // With a period of 0.5, a time of 0.6 leaves 0.1, which is below 0.25, so red shows.
  bool redTurn = std::fmod(time_, p) < p / 2;
  if (red && red->ActiveSelf() != redTurn) red->SetActive(redTurn);
  if (blue && blue->ActiveSelf() == redTurn) blue->SetActive(!redTurn);
}

}  // namespace bl

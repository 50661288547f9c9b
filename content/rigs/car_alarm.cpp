/*
 * Derives the blinking from the animator's loop phase and acts only on changes, so the rest
 * rotation is written back once, when the alarm ends.
 */
#include "content/rigs/car_alarm.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace content {

void CarAlarm::OnCreate() {
  if (rock) rest_ = rock->LocalRotation();
  if (lights) lights->SetActive(false);
}

void CarAlarm::OnFrame() {
  auto* animator = GetComponent<bl::Animator>();
  bool on = animator && animator->IsActiveAndEnabled() && animator->IsInState("Alarm");
  // A normalized time of 3.7 gives phase 0.7, lights off; 3.2 gives 0.2, lights on.
  float phase = on ? animator->NormalizedTime() - std::floor(animator->NormalizedTime()) : 0;
  bool flash = on && phase < 0.5f;
  if (flash != flashing_ && lights) lights->SetActive(flash);
  flashing_ = flash;
  if (wasOn_ && !on && rock) rock->SetLocalRotation(rest_);
  wasOn_ = on;
}

}  // namespace content

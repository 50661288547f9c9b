// Controllers of scene props, declared as JSON data.
#pragma once

#include <memory>

#include "engine/anim/animator_controller.h"

namespace content {

// A parking barrier's arm: bool "stoper" lifts the child "Arm" and lowers it again.
std::shared_ptr<bl::AnimatorController> BarrierController();

// A parked car's alarm: while the animator runs, the child "Rock" sways and
// the state "Alarm" loops (CarAlarm flashes the hazard lights from it).
std::shared_ptr<bl::AnimatorController> ParkedCarController();

}  // namespace content

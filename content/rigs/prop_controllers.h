// Controllers of scene props, declared as JSON data.
#pragma once

#include <memory>

#include "engine/anim/animator_controller.h"

namespace content {

// A parking barrier's arm: bool "stoper" lifts the child "Arm" and lowers it again.
std::shared_ptr<bl::AnimatorController> BarrierController();

}  // namespace content

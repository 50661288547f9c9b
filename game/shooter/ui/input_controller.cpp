/*
 * Puts the shared control values back to rest, with axes at 0 and flags false.
 */
#include "game/shooter/ui/input_controller.h"

namespace Brassfire {

void InputController::Clear() {
  VerticalMovement = HorizontalMovement = 0;
  VerticalRotation = HorizontalRotation = 0;
  IsRun = IsBrakePressed = false;
}

}  // namespace Brassfire

// InputController: what the player intends, as the controls last wrote it.
//
// Plain static values, no instances. The touch panels or DesktopInput write
// them (only the scheme in use does); the player, the camera and the
// drivable vehicles read them every frame. Movement is -1..1; rotation is
// this frame's look delta, unbounded. Nothing here resets them.
#pragma once

namespace Brassfire {

class InputController {
 public:
  static inline float VerticalMovement = 0;
  static inline float HorizontalMovement = 0;
  static inline float VerticalRotation = 0;
  static inline float HorizontalRotation = 0;
  static inline bool IsRun = false;
  static inline bool IsBrakePressed = false;

  // Back to rest: when the control scheme changes hands, and between tests.
  static void Clear();
};

}  // namespace Brassfire

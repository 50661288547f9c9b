// Settings of the car package shared by every car it drives. The mobile
// controller mode lives for the whole process (it survives scene loads).
#pragma once

namespace bl {

enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2 };

class CarSettings {
 public:
  // Mode number 0 touch screen, 1 gyro, 2 steering wheel; writes one log line.
  // Other numbers are refused with an error line and change nothing.
  static void SetMobileController(int mode);
  static MobileController Mobile();
  static const char* Name(MobileController mode);
  // Back to touch screen (a fresh process; tests).
  static void Reset();
};

}  // namespace bl

// CarControls: the on-screen driving controls on the car's canvas, one
// layout per mobile-controller mode (CarSettings::Mobile()):
//   touch screen    gas, brake, left and right buttons
//   gyro            gas and brake; steering from the device's tilt; on a
//                   desktop (no tilt) from the mouse's horizontal position
//                   once the mouse has moved, and from the left/right keys
//                   that the keyboard drive always reads
//   steering wheel  gas and brake and a wheel turned by dragging
// The pedals are shared; each mode's own group is shown while it is the
// mode and hidden otherwise. Read() gives what the screen asks of the car.
#pragma once

#include "engine/core/component.h"
#include "platform/vehicle/car_input.h"
#include "platform/vehicle/car_settings.h"

namespace bl {

class HoldButton;
class SteeringWheel;

class CarControls : public Component {
 public:
  HoldButton* gas = nullptr;
  HoldButton* brake = nullptr;
  HoldButton* left = nullptr;
  HoldButton* right = nullptr;
  HoldButton* handBrake = nullptr;  // optional
  SteeringWheel* wheel = nullptr;
  GameObject* touchGroup = nullptr;  // left / right buttons
  GameObject* gyroGroup = nullptr;   // tilt hint
  GameObject* wheelGroup = nullptr;  // the wheel
  float fullTiltDegrees = 25;

  CarInput Read() const;
  MobileController ShownMode() const { return shown_; }

  void OnEnable() override;
  void OnFrame() override;

 private:
  void ShowMode(MobileController mode);
  float GyroSteer() const;

  MobileController shown_ = MobileController::TouchScreen;
  bool shownOnce_ = false;
  Vector2 mouseAtModeStart_;
};

}  // namespace bl

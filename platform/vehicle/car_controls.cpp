#include "platform/vehicle/car_controls.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "platform/vehicle/hold_button.h"
#include "platform/vehicle/steering_wheel.h"

namespace bl {

namespace {
bool IsHeld(const HoldButton* b) { return b && b->IsActiveAndEnabled() && b->Held(); }
}  // namespace

void CarControls::OnEnable() { ShowMode(CarSettings::Mobile()); }

void CarControls::OnFrame() { ShowMode(CarSettings::Mobile()); }

void CarControls::ShowMode(MobileController mode) {
  if (!shownOnce_ || shown_ != mode) mouseAtModeStart_ = Input::MousePosition();
  shown_ = mode;
  shownOnce_ = true;
  // Compared every frame, so groups wired after the controls woke up still follow.
  auto show = [](GameObject* group, bool on) {
    if (group && group->ActiveSelf() != on) group->SetActive(on);
  };
  show(touchGroup, mode == MobileController::TouchScreen);
  show(gyroGroup, mode == MobileController::Gyro);
  show(wheelGroup, mode == MobileController::SteeringWheel);
}

float CarControls::GyroSteer() const {
  float tilt = SteerFromTilt(Input::Tilt(), fullTiltDegrees);
  if (tilt != 0) return tilt;
  Vector2 mouse = Input::MousePosition();
  if (mouse == mouseAtModeStart_) return 0;  // the mouse has not been touched: no desktop tilt
  return SteerFromMouseX(mouse.x, static_cast<float>(Screen::Width()));
}

CarInput CarControls::Read() const {
  CarInput in;
  in.throttle = (IsHeld(gas) ? 1.0f : 0.0f) - (IsHeld(brake) ? 1.0f : 0.0f);
  in.handBrake = IsHeld(handBrake);
  // The mode of the setting, even before this frame's layout switch.
  switch (CarSettings::Mobile()) {
    case MobileController::TouchScreen:
      in.steer = (IsHeld(right) ? 1.0f : 0.0f) - (IsHeld(left) ? 1.0f : 0.0f);
      break;
    case MobileController::Gyro:
      in.steer = GyroSteer();
      break;
    case MobileController::SteeringWheel:
      in.steer = wheel && wheel->IsActiveAndEnabled() ? wheel->Steer() : 0.0f;
      break;
  }
  return in;
}

}  // namespace bl

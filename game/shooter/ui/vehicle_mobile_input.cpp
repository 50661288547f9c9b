/*
 * Turns the drive buttons into held values in the shared input model: a press writes a direction
 * or the brake, and the release writes rest. Nothing here runs per frame, so a value stands until
 * another write replaces it. Only the touch scheme lets these writes through.
 */
#include "game/shooter/ui/vehicle_mobile_input.h"

#include "game/framework/events.h"
#include "game/shooter/ui/control_scheme.h"
#include "game/shooter/ui/input_controller.h"
#include "game/shooter/ui/player_status.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

namespace {

// Holds the scheme check for the whole axis, so the button handlers below can call it freely.
void SetVertical(float value) {
  if (ControlScheme::IsTouch()) InputController::VerticalMovement = value;
}
void SetHorizontal(float value) {
  if (ControlScheme::IsTouch()) InputController::HorizontalMovement = value;
}

}  // namespace

// Scene load is not bound: the panel first appears on getting in, or on a resume at the wheel.
void VehicleMobileInput::Subscribe() {
  Events::GameResumed += Bind<&VehicleMobileInput::OnGameResumed>(this);
  Events::GamePaused += Bind<&CanvasElement::Hide>(this);
  Events::GameFinished += Bind<&CanvasElement::Hide>(this);
  Events::PlayerGetInVehicle += Bind<&CanvasElement::Show>(this);
  Events::PlayerGetOutVehicle += Bind<&CanvasElement::Hide>(this);
}

void VehicleMobileInput::Unsubscribe() {
  Events::GameResumed -= Bind<&VehicleMobileInput::OnGameResumed>(this);
  Events::GamePaused -= Bind<&CanvasElement::Hide>(this);
  Events::GameFinished -= Bind<&CanvasElement::Hide>(this);
  Events::PlayerGetInVehicle -= Bind<&CanvasElement::Show>(this);
  Events::PlayerGetOutVehicle -= Bind<&CanvasElement::Hide>(this);
}

// The opposite test to PlayerMobileInput's, so a resume brings back only one of the two movement
// panels.
void VehicleMobileInput::OnGameResumed() {
  if (PlayerStatus::IsDrivingVehicle()) Show();
}

void VehicleMobileInput::OnDisable() {
  CanvasElement::OnDisable();
  // A button hidden under the finger gets no release, so without this reset a pause during a press
  // would leave the throttle at 1 or the brake on.
  SetVertical(0);
  SetHorizontal(0);
  if (ControlScheme::IsTouch()) InputController::IsBrakePressed = false;
}

// Forward and backward share one axis as 1 and -1, so the later press wins.
void VehicleMobileInput::OnVehicleFwdDown() { SetVertical(1); }
void VehicleMobileInput::OnVehicleFwdUp() { SetVertical(0); }
void VehicleMobileInput::OnVehicleBwdDown() { SetVertical(-1); }
void VehicleMobileInput::OnVehicleBwdUp() { SetVertical(0); }
// Steering has its own axis, right positive, and so combines with the throttle.
void VehicleMobileInput::OnVehicleRightDown() { SetHorizontal(1); }
void VehicleMobileInput::OnVehicleRightUp() { SetHorizontal(0); }
void VehicleMobileInput::OnVehicleLeftDown() { SetHorizontal(-1); }
void VehicleMobileInput::OnVehicleLeftUp() { SetHorizontal(0); }
// The brake is a separate flag and leaves both axes as they are.
void VehicleMobileInput::OnBrakeDown() {
  if (ControlScheme::IsTouch()) InputController::IsBrakePressed = true;
}
void VehicleMobileInput::OnBrakeUp() {
  if (ControlScheme::IsTouch()) InputController::IsBrakePressed = false;
}

}  // namespace Brassfire::UI

// VehicleMobileInput: the drive buttons.
//
// Shown on getting into a vehicle and on resume while driving; hidden on
// pause, finish and getting out. Each button writes the input model while
// held: forward / back set the vertical movement to 1 / -1, right / left the
// horizontal movement to 1 / -1, brake the brake flag; release sets 0 /
// off. Hidden, it leaves the model at rest: a button held as the panel goes
// never hears its release.
#pragma once

#include "game/framework/canvas_element.h"

namespace Brassfire::UI {

class VehicleMobileInput : public Korvel::UI::CanvasElement {
 public:
  void Subscribe() override;
  void Unsubscribe() override;
  void OnDisable() override;

  void OnVehicleFwdDown();
  void OnVehicleFwdUp();
  void OnVehicleBwdDown();
  void OnVehicleBwdUp();
  void OnVehicleRightDown();
  void OnVehicleRightUp();
  void OnVehicleLeftDown();
  void OnVehicleLeftUp();
  void OnBrakeDown();
  void OnBrakeUp();

  void OnGameResumed();
};

}  // namespace Brassfire::UI

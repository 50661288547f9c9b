// VehicleDetection: the get-in and get-out buttons. Both are off when the
// panel shows; get-in comes on while a car is in reach, get-out while he
// drives. Either raises UseVehicleRequested. Hidden when the game ends.
#pragma once

#include "game/framework/canvas_element.h"

namespace bl {
class GameObject;
}

namespace Brassfire::UI {

class VehicleDetection : public Korvel::UI::CanvasElement {
 public:
  bl::GameObject* getInVehichleUI = nullptr;
  bl::GameObject* getOutVehicleUI = nullptr;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;

  void OnUseVehicleClick();
  void OnPlayerDetectVehicle();
  void OnPlayerUndetectVehicle();
  void OnPlayerGetInVehicle();
  void OnPlayerGetOutVehicle();

 private:
  void Wire(bool on);
};

}  // namespace Brassfire::UI

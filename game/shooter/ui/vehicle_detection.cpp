/*
 * Switches the two vehicle buttons on the player's events and passes a click on as a request. The
 * panel itself shows and hides as a whole, and the buttons are switched separately within it. No
 * state is kept beyond the two objects' active flags.
 */
#include "game/shooter/ui/vehicle_detection.h"

#include "engine/core/game_object.h"
#include "game/framework/events.h"
#include "game/shooter/ui/hud_wiring.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

namespace {

// Lets either button be left unset.
void SetActive(bl::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void VehicleDetection::Subscribe() { Wire(true); }
void VehicleDetection::Unsubscribe() { Wire(false); }

void VehicleDetection::Wire(bool on) {
  Hook(on, Events::SceneLoaded, Bind<&CanvasElement::Show>(this));
  Hook(on, Events::GameFinished, Bind<&CanvasElement::Hide>(this));
  Hook(on, Events::PlayerGetInVehicle, Bind<&VehicleDetection::OnPlayerGetInVehicle>(this));
  Hook(on, Events::PlayerGetOutVehicle, Bind<&VehicleDetection::OnPlayerGetOutVehicle>(this));
  Hook(on, Events::PlayerDetectVehicle, Bind<&VehicleDetection::OnPlayerDetectVehicle>(this));
  Hook(on, Events::PlayerUndetectVehicle, Bind<&VehicleDetection::OnPlayerUndetectVehicle>(this));
}

void VehicleDetection::OnStartShowing() {
  SetActive(getInVehichleUI, false);
  SetActive(getOutVehicleUI, false);
}

// The request carries no direction, so its receiver must tell getting in from getting out.
void VehicleDetection::OnUseVehicleClick() { Events::UseVehicleRequested.Call(); }
void VehicleDetection::OnPlayerDetectVehicle() { SetActive(getInVehichleUI, true); }
void VehicleDetection::OnPlayerUndetectVehicle() { SetActive(getInVehichleUI, false); }

void VehicleDetection::OnPlayerGetInVehicle() {
  // Clears get-in itself rather than counting on an undetect event, so the two buttons are not
  // shown together.
  SetActive(getInVehichleUI, false);
  SetActive(getOutVehicleUI, true);
}

// Get-in stays off here until the next detect event.
void VehicleDetection::OnPlayerGetOutVehicle() { SetActive(getOutVehicleUI, false); }

}  // namespace Brassfire::UI

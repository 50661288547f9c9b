// PlayerMobileInput: the movement joystick and the on-foot buttons.
//
// Shown when the scene loads, on resume while on foot and on getting out of
// a vehicle; hidden on pause, finish and getting in. Each frame while shown
// the joystick writes the movement and run of the input model; the buttons
// raise the jump, crouch, grenade and weapon-choice requests. Hidden, it
// leaves the movement at rest: a finger on the stick as the panel goes
// (getting into a car) must not keep the player or the car going.
#pragma once

#include "game/framework/canvas_element.h"

namespace Brassfire {
class VirtualJoystick;
}

namespace Brassfire::UI {

class PlayerMobileInput : public Korvel::UI::CanvasElement {
 public:
  VirtualJoystick* joystick = nullptr;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnFrame() override;
  void OnDisable() override;

  // Bound to the buttons: clicks, and the grenade button's press and release.
  void OnJumpClick();
  void OnCrouchClick();
  void OnGrenadeThrowDown();
  void OnGrenadeThrowUp();
  void OnWeaponChooseRequest();

  void OnGameResumed();
};

}  // namespace Brassfire::UI

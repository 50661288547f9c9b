// PlayerWeaponMobileInput: the fire, reload and aim buttons.
//
// Shown (NeedShow) when the scene loads, on resume, on getting out of a
// vehicle and when a weapon comes into the hand, unless the player drives or
// is unarmed; hidden on pause, finish, getting in, putting the weapon away
// and dropping it. The fire button carries a PointerStay bound to
// OnFireStay, so it fires every frame it is held.
#pragma once

#include "game/framework/canvas_element.h"

namespace Brassfire {
class PlayerWeapon;
}

namespace Brassfire::UI {

class PlayerWeaponMobileInput : public Korvel::UI::CanvasElement {
 public:
  void Subscribe() override;
  void Unsubscribe() override;

  void OnFireStay();
  void OnReloadClick();
  void OnAimActivateClick();

  void NeedShow();
  void OnPlayerDropWeapon(PlayerWeapon* weapon);
};

}  // namespace Brassfire::UI

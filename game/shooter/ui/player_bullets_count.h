// PlayerBulletsCount: the weapon in hand's rounds as "spare/in the
// magazine" ("0/12"). Shown when a weapon comes into the hand (or, through
// TryShow, on resume and on getting out of a car, if one is in hand);
// hidden on pause, death, getting in, and when the weapon is put away or
// dropped. The text follows every shot and reload, shown or not.
#pragma once

#include <string>

#include "game/framework/canvas_element.h"

namespace bl {
class Text;
}

namespace Brassfire {
class PlayerWeapon;
}

namespace Brassfire::UI {

class PlayerBulletsCount : public Korvel::UI::CanvasElement {
 public:
  bl::Text* bulletsCountText = nullptr;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;

  void TryShow();
  void UpdateWeaponCountText();
  void OnPlayerDropWeapon(PlayerWeapon* weapon);
  static std::string CountText(int bulletsAmount, int bulletsInMag);

 private:
  void Wire(bool on);
};

}  // namespace Brassfire::UI

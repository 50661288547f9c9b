// WeaponChoose (menu): the weapon preview. Not the in-game weapon wheel.
//
// Shown on RequestMenuWeapon. Refreshing (on showing and after each step):
//   1. infoText reads the tag of weapons[weaponIndex];
//   2. that tag is stored as the chosen weapon (showing a weapon chooses it);
//   3. only that preview object stays active.
// Next and Previous step with wrap-around; weaponIndex keeps its value while
// the menu scene lives.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "game/framework/canvas_element.h"

namespace bl {
class Text;
}

namespace Brassfire::UI::Menu {

class WeaponChoose : public Korvel::UI::CanvasElement {
 public:
  bl::Text* infoText = nullptr;
  std::vector<bl::GameObject*> weapons;  // one preview each; its tag is the weapon
  int weaponIndex = 0;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;

  // Bound to the buttons.
  void OnNext();
  void OnPrevious();
  void OnPlay();
  void OnBack();

 private:
  void Refresh();
};

}  // namespace Brassfire::UI::Menu

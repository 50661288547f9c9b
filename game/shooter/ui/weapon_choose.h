// WeaponChoose: the in-game weapon choice, one button per weapon slot.
// Not the menu's weapon preview (menu/weapon_choose.h).
//
// When it starts showing, the selection is cleared and every button shows a
// snapshot of its slot (UpdateButtonsInfo): for button a, if the player's
// slot a holds a weapon, its rounds (magazine + spare) and the icon of its
// tag, and buttonID = a; otherwise no text, no icon and -1. The slot under
// the pointer is selectedButtonId (-1 for none), kept by the buttons'
// onSelected / onDeselected. The two variants turn a choice into
// SwapWeaponRequested or DropWeaponRequested with that slot:
//
//   WeaponChooseMobile   WeaponChooseStartRequest toggles it; a tap on a slot
//                        swaps, a one-second press drops; either closes it
//   WeaponChooseDesktop  shown while the choice key is held; letting go asks
//                        for the slot under the mouse, -1 over none
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/framework/canvas_element.h"

namespace Brassfire {
class WeaponIcons;
}

namespace Brassfire::UI {

class WeaponChooseButton;

class WeaponChoose : public Korvel::UI::CanvasElement {
 public:
  // Held weakly: at a scene unload the buttons may go before the manager unsubscribes.
  std::vector<bl::Ref<WeaponChooseButton>> buttons;
  const WeaponIcons* weaponIcons = nullptr;
  int selectedButtonId = -1;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;
  virtual void UpdateButtonsInfo();

  void OnButtonSelected(int id) { selectedButtonId = id; }
  void OnButtonDeselected(int /*id*/) { selectedButtonId = -1; }
};

class WeaponChooseMobile : public WeaponChoose {
 public:
  void Subscribe() override;
  void Unsubscribe() override;

  void TryShow();
  void OnRequestSwap();
  void OnRequestDrop();
};

class WeaponChooseDesktop : public WeaponChoose {
 public:
  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartHiding() override;
};

}  // namespace Brassfire::UI

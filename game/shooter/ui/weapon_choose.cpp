/*
 * Fills a panel of weapon buttons from the player's weapon slots and turns the player's choice
 * into swap or drop events. The shared base listens to the buttons for the current selection and
 * rebuilds their content at each showing. The touch variant sends its request when a button asks
 * for it and then hides; the keyboard and mouse variant sends it as hiding starts. Subscribe and
 * Unsubscribe mirror each other, and each variant calls the base first.
 */
#include "game/shooter/ui/weapon_choose.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/framework/events.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/player/player_weapon.h"
#include "game/shooter/ui/weapon_choose_button.h"
#include "game/shooter/ui/weapon_icons.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

// ---- both variants -----------------------------------------------------------

void WeaponChoose::Subscribe() {
  for (const auto& ref : buttons) {
    // A button may already be gone, so the weak reference is resolved and tested at each use.
    WeaponChooseButton* b = ref.Get();
    if (!b) continue;
    b->onSelected += Bind<&WeaponChoose::OnButtonSelected>(this);
    b->onDeselected += Bind<&WeaponChoose::OnButtonDeselected>(this);
  }
}

void WeaponChoose::Unsubscribe() {
  for (const auto& ref : buttons) {
    WeaponChooseButton* b = ref.Get();
    if (!b) continue;
    b->onSelected -= Bind<&WeaponChoose::OnButtonSelected>(this);
    b->onDeselected -= Bind<&WeaponChoose::OnButtonDeselected>(this);
  }
}

void WeaponChoose::OnStartShowing() {
  CanvasElement::OnStartShowing();
  // Cleared before the refill, so a selection from the last showing cannot be sent for slots that
  // have changed since.
  selectedButtonId = -1;
  UpdateButtonsInfo();
}

void WeaponChoose::UpdateButtonsInfo() {
  PlayerBehaviour* player = PlayerBehaviour::instance;
  // The position in the list is the slot number. A missing button still uses up its index, so the
  // ones after it keep their slots.
  for (size_t a = 0; a < buttons.size(); ++a) {
    WeaponChooseButton* b = buttons[a].Get();
    if (!b) continue;
    PlayerWeapon* w = nullptr;
    // Stays null with no player, with more buttons than slots, or for an empty slot; all three
    // take the blank branch below.
    if (player && a < player->weaponSettings.AllWeapons.size()) w = player->weaponSettings.AllWeapons[a];
    if (w) {
      // Magazine and spare rounds are summed: 12 loaded and 90 spare show as 102.
      b->SetInfo(std::to_string(w->BulletsInMag + w->BulletsAmount));
      b->SetWeaponIcon(weaponIcons ? weaponIcons->GetIconByObjectTag(w->gameObject->tag) : std::string());
      b->buttonID = static_cast<int>(a);
    } else {
      b->SetInfo("");
      b->SetWeaponIcon("");
      // An id of -1 makes selecting a blank button the same as selecting none.
      b->buttonID = -1;
    }
  }
}

// ---- touch -------------------------------------------------------------------

void WeaponChooseMobile::Subscribe() {
  WeaponChoose::Subscribe();
  Events::WeaponChooseStartRequest += Bind<&WeaponChooseMobile::TryShow>(this);
  // Only touch buttons have these two callbacks; the cast gives null for a plain or missing
  // button, which is skipped.
  for (const auto& ref : buttons)
    if (auto* m = dynamic_cast<WeaponChooseButtonMobile*>(ref.Get())) {
      m->requestWeaponSwap += Bind<&WeaponChooseMobile::OnRequestSwap>(this);
      m->requestWeaponDrop += Bind<&WeaponChooseMobile::OnRequestDrop>(this);
    }
}

void WeaponChooseMobile::Unsubscribe() {
  WeaponChoose::Unsubscribe();
  Events::WeaponChooseStartRequest -= Bind<&WeaponChooseMobile::TryShow>(this);
  for (const auto& ref : buttons)
    if (auto* m = dynamic_cast<WeaponChooseButtonMobile*>(ref.Get())) {
      m->requestWeaponSwap -= Bind<&WeaponChooseMobile::OnRequestSwap>(this);
      m->requestWeaponDrop -= Bind<&WeaponChooseMobile::OnRequestDrop>(this);
    }
}

void WeaponChooseMobile::TryShow() {
  // The object's own active flag decides, so one event both opens and closes the panel.
  if (gameObject->ActiveSelf())
    Hide();
  else
    Show();
}

void WeaponChooseMobile::OnRequestSwap() {
  // The buttons' requests carry no slot, so it comes from the selection made when the pointer
  // entered.
  Events::SwapWeaponRequested.Call(selectedButtonId);
  Hide();
}

void WeaponChooseMobile::OnRequestDrop() {
  Events::DropWeaponRequested.Call(selectedButtonId);
  Hide();
}

// ---- keyboard and mouse ------------------------------------------------------

void WeaponChooseDesktop::Subscribe() {
  WeaponChoose::Subscribe();
  Events::WeaponChooseStartRequest += Bind<&CanvasElement::Show>(this);
  Events::WeaponChooseFinishRequest += Bind<&CanvasElement::Hide>(this);
}

void WeaponChooseDesktop::Unsubscribe() {
  WeaponChoose::Unsubscribe();
  Events::WeaponChooseStartRequest -= Bind<&CanvasElement::Show>(this);
  Events::WeaponChooseFinishRequest -= Bind<&CanvasElement::Hide>(this);
}

void WeaponChooseDesktop::OnStartHiding() {
  CanvasElement::OnStartHiding();
  // Sent even when nothing is selected, so a handler has to expect -1.
  Events::SwapWeaponRequested.Call(selectedButtonId);
}

}  // namespace Brassfire::UI

/*
 * Steps an index through the preview objects and, with each step, updates the label, the stored
 * weapon tag and the visible model together. The choice is already stored by the time Play is
 * pressed, so Play only moves on to the next screen.
 */
#include "game/shooter/ui/menu/weapon_choose.h"

#include "engine/ui/graphic.h"
#include "game/framework/events.h"
#include "game/framework/save_load.h"
#include "game/shooter/ui/menu/wrap_index.h"

namespace Brassfire::UI::Menu {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void WeaponChoose::Subscribe() { Events::RequestMenuWeapon += Bind<&CanvasElement::Show>(this); }
void WeaponChoose::Unsubscribe() { Events::RequestMenuWeapon -= Bind<&CanvasElement::Show>(this); }

void WeaponChoose::OnStartShowing() {
  CanvasElement::OnStartShowing();
  Refresh();
}

void WeaponChoose::Refresh() {
  const int count = static_cast<int>(weapons.size());
  // An empty list or a bad index changes nothing, so the stored weapon stays as it was. A null
  // entry below does the same.
  if (weaponIndex < 0 || weaponIndex >= count) return;
  bl::GameObject* shown = weapons[static_cast<size_t>(weaponIndex)];
  if (!shown) return;
  if (infoText) infoText->text = shown->tag;
  SaveLoad::SetWeaponTag(shown->tag);
  // Goes over the whole list, so the preview shown before needs no remembering; null slots are
  // skipped.
  for (bl::GameObject* w : weapons)
    if (w) w->SetActive(w == shown);
}

void WeaponChoose::OnNext() {
  weaponIndex = NextIndex(weaponIndex, static_cast<int>(weapons.size()));
  Refresh();
  Events::MenuClickSound.Call();
}

void WeaponChoose::OnPrevious() {
  // With four previews, 0 steps back to 3.
  weaponIndex = PreviousIndex(weaponIndex, static_cast<int>(weapons.size()));
  Refresh();
  Events::MenuClickSound.Call();
}

void WeaponChoose::OnPlay() {
  Events::MenuClickSound.Call();
  Events::RequestMenuLocation.Call();
  Hide();
}

void WeaponChoose::OnBack() {
  Events::MenuClickSound.Call();
  Events::RequestMenu.Call();
  Hide();
}

}  // namespace Brassfire::UI::Menu

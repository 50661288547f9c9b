/*
 * Draws one weapon slot and reports pointer events to its panel through callbacks. The touch
 * variant adds a hold timer that runs per frame, and a click. Both lead to a request, and isUsed
 * lets through only the first of them until the button is enabled again.
 */
#include "game/shooter/ui/weapon_choose_button.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"

namespace Brassfire::UI {

void WeaponChooseButton::OnCreate() { buttonImage = GetComponent<bl::Image>(); }

void WeaponChooseButton::SetInfo(const std::string& text) {
  if (textInfo) textInfo->text = text;
}

void WeaponChooseButton::SetWeaponIcon(const std::string& icon) {
  if (!imageWeapon) return;
  imageWeapon->SetSprite(icon);
  imageWeapon->color.a = icon.empty() ? 0.0f : 1.0f;
}

void WeaponChooseButton::ShowPicture(const std::string& sprite) {
  // An empty name keeps the present picture, so a button without a selected sprite stays as it is.
  if (buttonImage && !sprite.empty()) buttonImage->SetSprite(sprite);
}

void WeaponChooseButton::OnPointerEnter(const bl::PointerEvent&) {
  ShowPicture(spriteButtonSelected);
  onSelected.Invoke(buttonID);
}

void WeaponChooseButton::OnPointerExit(const bl::PointerEvent&) {
  ShowPicture(spriteButton);
  onDeselected.Invoke(buttonID);
}

void WeaponChooseButtonMobile::OnEnable() {
  // All press state is cleared here, because a button hidden in mid-press could otherwise come
  // back with its timer partly run.
  pressedTime = 0;
  isPressed = false;
  isUsed = false;
  ShowPicture(spriteButton);
}

void WeaponChooseButtonMobile::OnFrame() {
  if (!isPressed || isUsed) return;
  pressedTime += bl::Time::DeltaTime();
  // With frames of 0.25 s the drop is asked for on the fourth pressed frame.
  if (pressedTime >= timeToDrop) {
    // Set before the callback, so the click that comes when the finger lifts does not also ask for
    // a swap.
    isUsed = true;
    requestWeaponDrop.Invoke();
  }
}

void WeaponChooseButtonMobile::OnPointerEnter(const bl::PointerEvent& e) {
  WeaponChooseButton::OnPointerEnter(e);
  if (e.pointerId != bl::Input::kMousePointer) isPressed = true;
}

void WeaponChooseButtonMobile::OnPointerDown(const bl::PointerEvent&) { isPressed = true; }

void WeaponChooseButtonMobile::OnPointerExit(const bl::PointerEvent& e) {
  WeaponChooseButton::OnPointerExit(e);
  pressedTime = 0;
  isPressed = false;
}

void WeaponChooseButtonMobile::OnPointerClick(const bl::PointerEvent&) {
  if (isUsed) return;
  isUsed = true;
  requestWeaponSwap.Invoke();
}

}  // namespace Brassfire::UI

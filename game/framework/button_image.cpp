/*
 * Swaps the target's sprite at once, without a tween, so there is no sequence to kill; with no
 * target the sprite steps are skipped.
 */
#include "game/framework/button_image.h"

#include "engine/ui/graphic.h"

namespace Korvel::UI {

void ButtonImage::OnCreate() {
  BaseButton::OnCreate();
  if (target) target->SetSprite(normalImage);
}

void ButtonImage::AnimatePress() {
  if (target) target->SetSprite(pressedImage);
}

void ButtonImage::AnimateUnpress() {
  if (target) target->SetSprite(normalImage);
}

}  // namespace Korvel::UI

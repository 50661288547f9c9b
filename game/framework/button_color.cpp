/*
 * Tints through Base's colour helpers, which act on the button's own object and not on `target`.
 */
#include "game/framework/button_color.h"

namespace Korvel::UI {

void ButtonColor::OnCreate() {
  BaseButton::OnCreate();
  // Read once, so recolouring the graphic later does not change what a release returns to.
  normalColor = GetColor();
}

void ButtonColor::AnimatePress() {
  KillSequences();
  Sequence({Color(pressedColor, 0.2f)});
}

void ButtonColor::AnimateUnpress() { Sequence({Color(normalColor, 0.2f)}); }

}  // namespace Korvel::UI

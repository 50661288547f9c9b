// ButtonColor: press tints the button's own graphic to pressedColor in 0.2 s;
// release tints it back to the colour it had when created.
#pragma once

#include "engine/math/math.h"
#include "game/framework/base_button.h"

namespace Korvel::UI {

class ButtonColor : public BaseButton {
 public:
  bl::Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
  bl::Color normalColor;

  void OnCreate() override;

 protected:
  void AnimatePress() override;
  void AnimateUnpress() override;
};

}  // namespace Korvel::UI

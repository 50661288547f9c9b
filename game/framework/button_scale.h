// ButtonScale: press scales the target to 0.8 in 0.1 s, release back to 1.
#pragma once

#include "game/framework/base_button.h"

namespace Korvel::UI {

class ButtonScale : public BaseButton {
 protected:
  void AnimatePress() override;
  void AnimateUnpress() override;
};

}  // namespace Korvel::UI

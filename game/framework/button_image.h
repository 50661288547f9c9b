// ButtonImage: press shows pressedImage on the target, release normalImage.
#pragma once

#include <string>

#include "game/framework/base_button.h"

namespace Korvel::UI {

class ButtonImage : public BaseButton {
 public:
  std::string normalImage;
  std::string pressedImage;

  void OnCreate() override;

 protected:
  void AnimatePress() override;
  void AnimateUnpress() override;
};

}  // namespace Korvel::UI

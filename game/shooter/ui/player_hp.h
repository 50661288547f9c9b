// PlayerHP: the health bar, filled to hp / 1000 on every change. Shown
// with the scene and on resume; hidden on pause and on the player's death.
#pragma once

#include "game/framework/canvas_element.h"

namespace bl {
class Image;
}

namespace Brassfire::UI {

class PlayerHP : public Korvel::UI::CanvasElement {
 public:
  bl::Image* healthBar = nullptr;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnPlayerChangedHP();

 private:
  void Wire(bool on);
};

}  // namespace Brassfire::UI

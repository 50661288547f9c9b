// PermanentMobileInput: the camera touchpads and the pause button, shown
// whenever play runs (scene loaded, resumed) and hidden on pause and finish.
//
// Each frame while shown, the first pressed touchpad in `touchpads` order
// drives the camera: the rotations take its values; with none pressed both
// rotations are 0. Hidden (paused), it leaves them at 0, as the keyboard
// and mouse do while paused: the view must not keep turning.
#pragma once

#include <vector>

#include "game/framework/canvas_element.h"

namespace Brassfire {
class Touchpad;
}

namespace Brassfire::UI {

class PermanentMobileInput : public Korvel::UI::CanvasElement {
 public:
  std::vector<Touchpad*> touchpads;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnFrame() override;
  void OnDisable() override;

  // Bound to the pause button's click.
  void OnPauseGameClick();
};

}  // namespace Brassfire::UI

// Settings: auto-shoot and the two camera touchpad sensitivities.
//
// Shown on RequestMenuSettings, with the controls set to the stored values
// (quietly: setting them is not a change). A change is stored at once; the
// touchpads read the values when the next level makes them.
#pragma once

#include "game/framework/canvas_element.h"

namespace bl {
class Slider;
class Toggle;
}  // namespace bl

namespace Brassfire::UI::Menu {

class Settings : public Korvel::UI::CanvasElement {
 public:
  bl::Toggle* autoShootToggle = nullptr;
  bl::Slider* touchpadSensitivitySlider = nullptr;
  bl::Slider* touchpadAimingSensitivitySlider = nullptr;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;

  // Bound to the controls: the toggle clicks, the sliders do not.
  void OnAutoshootValueChanged();
  void OnTouchpadSensitivityChanged();
  void OnTouchpadAimingSensitivityChanged();
  void OnBack();
};

}  // namespace Brassfire::UI::Menu

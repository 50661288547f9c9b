/*
 * Copies stored settings into the controls on showing, and control changes back into storage.
 * Nothing is buffered between the two, so Back has nothing to save and there is no cancel.
 */
#include "game/shooter/ui/menu/settings.h"

#include "engine/ui/controls.h"
#include "game/framework/events.h"
#include "game/framework/save_load.h"

namespace Brassfire::UI::Menu {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void Settings::Subscribe() { Events::RequestMenuSettings += Bind<&CanvasElement::Show>(this); }
void Settings::Unsubscribe() { Events::RequestMenuSettings -= Bind<&CanvasElement::Show>(this); }

void Settings::OnStartShowing() {
  CanvasElement::OnStartShowing();
  // The quiet setter matters: a notifying one would run the change handler, which plays the click
  // and stores the value just read.
  if (autoShootToggle) autoShootToggle->SetIsOnWithoutNotify(SaveLoad::IsAutoShoot());
  if (touchpadSensitivitySlider) touchpadSensitivitySlider->SetValueWithoutNotify(SaveLoad::TouchpadSensitivity());
  if (touchpadAimingSensitivitySlider)
    touchpadAimingSensitivitySlider->SetValueWithoutNotify(SaveLoad::TouchpadAimingSensitivity());
}

void Settings::OnAutoshootValueChanged() {
  Events::MenuClickSound.Call();
  // The new state is read from the toggle itself, as the handler gets no argument.
  if (autoShootToggle) SaveLoad::SetIsAutoShoot(autoShootToggle->IsOn());
}

// Makes no click, since dragging a slider can change its value many times in a row.
void Settings::OnTouchpadSensitivityChanged() {
  if (touchpadSensitivitySlider) SaveLoad::SetTouchpadSensitivity(touchpadSensitivitySlider->Value());
}

void Settings::OnTouchpadAimingSensitivityChanged() {
  if (touchpadAimingSensitivitySlider)
    SaveLoad::SetTouchpadAimingSensitivity(touchpadAimingSensitivitySlider->Value());
}

void Settings::OnBack() {
  Events::MenuClickSound.Call();
  Events::RequestMenu.Call();
  Hide();
}

}  // namespace Brassfire::UI::Menu

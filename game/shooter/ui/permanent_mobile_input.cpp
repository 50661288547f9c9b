/*
 * Feeds the camera rotation from the touchpads and shows or hides them with the state of play. The
 * rotation values are shared with the other control scheme, so they are written only while touch
 * is in use.
 */
#include "game/shooter/ui/permanent_mobile_input.h"

#include "game/framework/events.h"
#include "game/shooter/ui/control_scheme.h"
#include "game/shooter/ui/input_controller.h"
#include "game/shooter/ui/touchpad.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void PermanentMobileInput::Subscribe() {
  Events::SceneLoaded += Bind<&CanvasElement::Show>(this);
  Events::GameResumed += Bind<&CanvasElement::Show>(this);
  Events::GamePaused += Bind<&CanvasElement::Hide>(this);
  Events::GameFinished += Bind<&CanvasElement::Hide>(this);
}

void PermanentMobileInput::Unsubscribe() {
  Events::SceneLoaded -= Bind<&CanvasElement::Show>(this);
  Events::GameResumed -= Bind<&CanvasElement::Show>(this);
  Events::GamePaused -= Bind<&CanvasElement::Hide>(this);
  Events::GameFinished -= Bind<&CanvasElement::Hide>(this);
}

void PermanentMobileInput::OnFrame() {
  // Under another scheme, the zeros below would wipe out the look input written by its own
  // controls.
  if (!ControlScheme::IsTouch()) return;
  // Cleared before the search, so a released pad does not leave its last value turning the camera.
  InputController::VerticalRotation = 0;
  InputController::HorizontalRotation = 0;
  for (Touchpad* pad : touchpads)
    if (pad && pad->IsPressed()) {
      InputController::VerticalRotation = pad->VerticalValue();
      InputController::HorizontalRotation = pad->HorizontalValue();
      // Stops at the first pressed pad; otherwise a later one in the list would overwrite its
      // values.
      break;
    }
}

void PermanentMobileInput::OnDisable() {
  CanvasElement::OnDisable();
  // OnFrame may not run again once disabled, so the last rotation is cleared here.
  if (!ControlScheme::IsTouch()) return;
  InputController::VerticalRotation = 0;
  InputController::HorizontalRotation = 0;
}

void PermanentMobileInput::OnPauseGameClick() {
  if (ControlScheme::IsTouch()) Events::GamePauseRequested.Call();
}

}  // namespace Brassfire::UI

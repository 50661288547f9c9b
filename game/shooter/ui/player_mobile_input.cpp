/*
 * Feeds the on-foot touch controls into the shared input model and the request events. Game events
 * decide when the panel shows; the joystick is then copied every frame, while the buttons act only
 * when pressed or released. Each write and request is gated on the touch scheme.
 */
#include "game/shooter/ui/player_mobile_input.h"

#include "game/framework/events.h"
#include "game/shooter/ui/control_scheme.h"
#include "game/shooter/ui/input_controller.h"
#include "game/shooter/ui/player_status.h"
#include "game/shooter/ui/virtual_joystick.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void PlayerMobileInput::Subscribe() {
  Events::SceneLoaded += Bind<&CanvasElement::Show>(this);
  Events::GameResumed += Bind<&PlayerMobileInput::OnGameResumed>(this);
  Events::GamePaused += Bind<&CanvasElement::Hide>(this);
  Events::GameFinished += Bind<&CanvasElement::Hide>(this);
  Events::PlayerGetInVehicle += Bind<&CanvasElement::Hide>(this);
  Events::PlayerGetOutVehicle += Bind<&CanvasElement::Show>(this);
}

// Mirrors Subscribe entry for entry. A binding added there needs its match here, with the same
// method, or the event keeps a handler to this panel.
void PlayerMobileInput::Unsubscribe() {
  Events::SceneLoaded -= Bind<&CanvasElement::Show>(this);
  Events::GameResumed -= Bind<&PlayerMobileInput::OnGameResumed>(this);
  Events::GamePaused -= Bind<&CanvasElement::Hide>(this);
  Events::GameFinished -= Bind<&CanvasElement::Hide>(this);
  Events::PlayerGetInVehicle -= Bind<&CanvasElement::Hide>(this);
  Events::PlayerGetOutVehicle -= Bind<&CanvasElement::Show>(this);
}

void PlayerMobileInput::OnGameResumed() {
  // A resume can come while he is at the wheel, where a plain Show would bring the walking
  // controls back.
  if (!PlayerStatus::IsDrivingVehicle()) Show();
}

void PlayerMobileInput::OnFrame() {
  // Without this gate the stick would overwrite, every frame, the movement written by the other
  // scheme.
  if (!ControlScheme::IsTouch() || !joystick) return;
  InputController::HorizontalMovement = joystick->HorizontalValue();
  InputController::VerticalMovement = joystick->VerticalValue();
  InputController::IsRun = joystick->IsRun();
}

void PlayerMobileInput::OnDisable() {
  CanvasElement::OnDisable();
  if (!ControlScheme::IsTouch()) return;
  // These values keep their last write and OnFrame no longer refreshes them, so a stick held at
  // full forward would go on counting as pushed.
  InputController::HorizontalMovement = 0;
  InputController::VerticalMovement = 0;
  InputController::IsRun = false;
}

void PlayerMobileInput::OnJumpClick() {
  if (ControlScheme::IsTouch()) Events::JumpRequested.Call();
}
void PlayerMobileInput::OnCrouchClick() {
  if (ControlScheme::IsTouch()) Events::CrouchRequested.Call();
}
// Only begins the throw; OnGrenadeThrowUp finishes it, so the button needs both bindings.
void PlayerMobileInput::OnGrenadeThrowDown() {
  if (ControlScheme::IsTouch()) Events::GrenadeStartThrowRequest.Call();
}
void PlayerMobileInput::OnGrenadeThrowUp() {
  if (ControlScheme::IsTouch()) Events::GrenadeFinishThrowRequest.Call();
}
void PlayerMobileInput::OnWeaponChooseRequest() {
  if (ControlScheme::IsTouch()) Events::WeaponChooseStartRequest.Call();
}

}  // namespace Brassfire::UI

/*
 * Turns keyboard and mouse state into input-model values and game events. Continuous input such as
 * movement is written to InputController each frame, while single actions go out through Events.
 * inControl_ remembers whether this component held the controls last frame, so FollowScheme() can
 * spot a change of scheme and hand over the cursor once. The pause, resume and death handlers
 * touch the cursor only while it is in control.
 */
#include "game/shooter/ui/desktop_input.h"

#include "engine/input/input.h"
#include "game/framework/events.h"
#include "game/framework/game_manager.h"
#include "game/shooter/ui/control_scheme.h"
#include "game/shooter/ui/input_controller.h"
#include "game/shooter/ui/player_status.h"

namespace Brassfire {

using bl::Input;
using Korvel::Bind;
using Korvel::Events;

// Key d sits at index d; the slot loop in OnFrame() relies on this order.
std::vector<bl::Key> DesktopInput::DigitKeys() {
  std::vector<bl::Key> keys;
  for (int d = 0; d <= 9; ++d) keys.push_back(bl::DigitKey(d));
  return keys;
}

void DesktopInput::SetCursor(bool locked) {
  Input::SetCursorLocked(locked);
  Input::SetCursorVisible(!locked);
}

void DesktopInput::OnCreate() {
  inControl_ = ControlScheme::IsDesktop();
  if (inControl_ && isCursorLocked) SetCursor(true);
  Events::GamePaused += Bind<&DesktopInput::OnGamePaused>(this);
  Events::GameResumed += Bind<&DesktopInput::OnGameResumed>(this);
  Events::PlayerDied += Bind<&DesktopInput::OnPlayerDied>(this);
}

// Each binding added in OnCreate() is removed here, so no event calls a destroyed component.
void DesktopInput::OnDestroy() {
  Events::GamePaused -= Bind<&DesktopInput::OnGamePaused>(this);
  Events::GameResumed -= Bind<&DesktopInput::OnGameResumed>(this);
  Events::PlayerDied -= Bind<&DesktopInput::OnPlayerDied>(this);
}

void DesktopInput::OnDisable() {
  // Under the touch scheme the panels own the input model, so it is left alone.
  if (inControl_) InputController::Clear();
}

void DesktopInput::OnGamePaused() {
  if (inControl_ && isCursorLocked) SetCursor(false);
}
void DesktopInput::OnGameResumed() {
  if (inControl_ && isCursorLocked) SetCursor(true);
}
void DesktopInput::OnPlayerDied() {
  if (inControl_ && isCursorLocked) SetCursor(false);
}

void DesktopInput::FollowScheme() {
  bool desktop = ControlScheme::IsDesktop();
  // Without this test the cursor would be set again every frame, undoing what pause or weapon
  // choice did to it.
  if (desktop == inControl_) return;
  inControl_ = desktop;
  if (!desktop) {
    // The mouse becomes a finger: free it, and close a weapon choice it had open.
    SetCursor(false);
    if (isWeaponChoose) {
      isWeaponChoose = false;
      // The key's release is not read under the touch scheme, so the finish request has to go out
      // now.
      Events::WeaponChooseFinishRequest.Call();
    }
  } else if (isCursorLocked && !GameManager::IsGamePaused()) {
    // During a pause the cursor stays free; OnGameResumed() locks it later.
    SetCursor(true);
  }
}

void DesktopInput::OnFrame() {
  FollowScheme();
  if (!inControl_) return;

  // 1.
  if (GameManager::IsGamePaused()) {
    // Movement, run and brake keep their last values here and are read afresh in the first frame
    // after the pause.
    InputController::VerticalRotation = 0;
    InputController::HorizontalRotation = 0;
    return;
  }
  // 2.
  if (Input::GetKeyDown(chooseWeaponKeyCode)) {
    isWeaponChoose = true;
    SetCursor(false);
    Events::WeaponChooseStartRequest.Call();
  } else if (Input::GetKeyUp(chooseWeaponKeyCode)) {
    isWeaponChoose = false;
    SetCursor(true);
    Events::WeaponChooseFinishRequest.Call();
  }
  // 3.
  InputController::VerticalMovement = Input::GetAxis("Vertical");
  InputController::HorizontalMovement = Input::GetAxis("Horizontal");
  // 4.
  InputController::VerticalRotation = isWeaponChoose ? 0 : Input::GetAxis("Mouse Y") * mouseSensitivity;
  // The mouse is picking a weapon during the choice, so it must not turn the view as well.
  InputController::HorizontalRotation = isWeaponChoose ? 0 : Input::GetAxis("Mouse X") * mouseSensitivity;
  // 5.
  if (Input::GetKeyDown(pauseGameKeyCode)) {
    // The paused test is at the top, so a pause that begins here still lets steps 6 and 7 run this
    // frame.
    Events::GamePauseRequested.Call();
    if (isWeaponChoose) {
      isWeaponChoose = false;
      Events::WeaponChooseFinishRequest.Call();
    }
  }
  // 6.
  InputController::IsRun = Input::GetKey(runKeyCode);
  InputController::IsBrakePressed = Input::GetKey(carBrakeKeyCode);
  // 7.
  if (Input::GetKeyDown(jumpKeyCode)) Events::JumpRequested.Call();
  if (Input::GetKeyDown(crouchKeyCode)) Events::CrouchRequested.Call();
  // GetMouseButton reports a held button, which gives automatic fire; the weapon's own cooldown
  // sets the rate.
  if (Input::GetMouseButton(0)) Events::FireRequested.Call();
  if (Input::GetKeyDown(reloadKeyCode)) Events::ReloadRequested.Call();
  if (Input::GetKeyDown(dropWeaponKeyCode)) Events::DropWeaponRequested.Call(PlayerStatus::CurrentWeaponIndex());
  if (Input::GetMouseButtonDown(1)) Events::AimActivateRequested.Call();
  // The index is cast to int before 1 is taken off; in size_t, 0 - 1 would wrap to a huge number.
  for (size_t i = 0; i < swapWeaponKeyCodes.size(); ++i)
    if (Input::GetKeyDown(swapWeaponKeyCodes[i])) Events::SwapWeaponRequested.Call(static_cast<int>(i) - 1);
  if (Input::GetKeyDown(grenadeKeyCode))
    Events::GrenadeStartThrowRequest.Call();
  else if (Input::GetKeyUp(grenadeKeyCode))
    Events::GrenadeFinishThrowRequest.Call();
  if (Input::GetKeyDown(useVehicleKeyCode)) Events::UseVehicleRequested.Call();
}

}  // namespace Brassfire

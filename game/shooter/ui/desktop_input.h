// DesktopInput: keyboard and mouse write the input model and raise the
// requests, in this order each frame:
//
//   1. Paused: both rotations 0, nothing else.
//   2. Weapon-choice key (P) pressed: choosing, cursor free, start request;
//      released: choosing ends, cursor locked, finish request.
//   3. Movement from the "Vertical" / "Horizontal" axes.
//   4. Rotation from "Mouse Y" / "Mouse X" x mouseSensitivity; 0 while choosing.
//   5. Pause key (Escape): pause request, and the weapon-choice finish
//      request while choosing (choosing ends there: a key let go during the
//      pause must not leave the camera stuck afterwards).
//   6. Run (Left Shift) and brake (Space) while held.
//   7. Jump (Space), crouch (C), fire (left button, every frame held),
//      reload (R), drop (K, with the weapon slot in hand), aim (right
//      button), weapon slots (digit i asks for slot i - 1, so 0 asks for -1),
//      grenade (G: press starts, release throws), use vehicle (F).
//
// With isCursorLocked the cursor is locked and hidden when created and on
// resume, and freed on pause and on the player's death. While the touch
// scheme plays (ControlScheme) none of this runs and the cursor stays free.
// Switched off (a level that has ended), it leaves the input model at rest,
// so the officer does not walk on with a key that was held.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/input/key.h"

namespace Brassfire {

class DesktopInput : public bl::Component {
 public:
  float mouseSensitivity = 4;
  bool isCursorLocked = true;
  bl::Key runKeyCode = bl::Key::LeftShift;
  bl::Key jumpKeyCode = bl::Key::Space;
  bl::Key crouchKeyCode = bl::Key::C;
  bl::Key reloadKeyCode = bl::Key::R;
  bl::Key dropWeaponKeyCode = bl::Key::K;
  bl::Key grenadeKeyCode = bl::Key::G;
  bl::Key chooseWeaponKeyCode = bl::Key::P;
  std::vector<bl::Key> swapWeaponKeyCodes = DigitKeys();
  bl::Key carBrakeKeyCode = bl::Key::Space;
  bl::Key useVehicleKeyCode = bl::Key::F;
  bl::Key pauseGameKeyCode = bl::Key::Escape;
  bool isWeaponChoose = false;

  void OnCreate() override;
  void OnDestroy() override;
  void OnDisable() override;
  void OnFrame() override;

  void OnGamePaused();
  void OnGameResumed();
  void OnPlayerDied();

 private:
  static std::vector<bl::Key> DigitKeys();
  static void SetCursor(bool locked);
  // Takes the controls over from the touch panels, or hands them over.
  void FollowScheme();
  bool inControl_ = false;
};

}  // namespace Brassfire

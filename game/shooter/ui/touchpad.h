// Touchpad: an invisible area that turns finger drags into look deltas.
//
//   - Sensitivity 20 normally, 6 while the player aims (PlayerAimActivated /
//     PlayerAimDeactivated switch them); with `_saveData` both come from the
//     stored settings when the pad is created.
//   - A drag sets each value to its pixel delta x 0.0061 x the sensitivity.
//   - Reading a value hands it out once: a read that finds the same value
//     as the last read returns 0, so a resting finger gives 0 from the next
//     read on (and two drags of exactly the same delta deliver the second
//     as 0).
//   - Release (or the pad hidden under a finger) clears both values.
// An area that takes no pointers is reported once when created.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer.h"

namespace Brassfire {

class Touchpad : public bl::Component, public bl::PointerHandler {
 public:
  static constexpr float kPixelScale = 0.0061f;

  float _sensitivity = 20;
  float _scopeSensitivity = 6;
  bool _saveData = false;

  bool IsPressed() const { return _isPressed; }
  // Each delta once; see above.
  float HorizontalValue();
  float VerticalValue();
  float CurrentSensitivity() const { return _currentSensitivity; }

  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

  uint32_t PointerMask() const override { return bl::kPointerDown | bl::kPointerDrag | bl::kPointerUp; }
  void OnPointerDown(const bl::PointerEvent& e) override;
  void OnPointerDrag(const bl::PointerEvent& e) override;
  void OnPointerUp(const bl::PointerEvent& e) override;

  void OnPlayerAimActivated();
  void OnPlayerAimDeactivated();

 private:
  void Release();

  bool _isPressed = false;
  float _horizontalValue = 0;
  float _verticalValue = 0;
  float _currentSensitivity = 20;
  float _previousHorizontalValue = 0;
  float _previousVerticalValue = 0;
};

}  // namespace Brassfire

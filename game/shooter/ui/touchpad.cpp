/*
 * Turns drag events into look values that a reader polls. A drag stores both axes scaled by the
 * current sensitivity, and each read compares its axis with the value last handed out. The aim
 * bindings last from creation to destruction, so a pad disabled in between still follows aiming.
 */
#include "game/shooter/ui/touchpad.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "game/framework/events.h"
#include "game/framework/save_load.h"

namespace Brassfire {

using Korvel::Bind;
using Korvel::Events;

void Touchpad::OnCreate() {
  if (_saveData) {
    _sensitivity = SaveLoad::TouchpadSensitivity();
    _scopeSensitivity = SaveLoad::TouchpadAimingSensitivity();
  }
  // Has to come after the stored settings are read, or the pad would start with the default.
  _currentSensitivity = _sensitivity;
  auto* area = gameObject->GetComponent<bl::Graphic>();
  if (!area || !area->hitTest) bl::Log::Error("Touchpad: UI gameObject raycast value has to be true.");
  Events::PlayerAimActivated += Bind<&Touchpad::OnPlayerAimActivated>(this);
  Events::PlayerAimDeactivated += Bind<&Touchpad::OnPlayerAimDeactivated>(this);
}

void Touchpad::OnDestroy() {
  Events::PlayerAimActivated -= Bind<&Touchpad::OnPlayerAimActivated>(this);
  Events::PlayerAimDeactivated -= Bind<&Touchpad::OnPlayerAimDeactivated>(this);
}

void Touchpad::OnPlayerAimActivated() { _currentSensitivity = _scopeSensitivity; }
void Touchpad::OnPlayerAimDeactivated() { _currentSensitivity = _sensitivity; }

void Touchpad::OnPointerDown(const bl::PointerEvent& /*e*/) { _isPressed = true; }

void Touchpad::OnPointerDrag(const bl::PointerEvent& e) {
  // A drag of 10 pixels gives 10 x 0.0061 x 20 = 1.22, or 0.366 when aiming at 6. A change of
  // sensitivity counts from the next drag.
  _horizontalValue = e.delta.x * kPixelScale * _currentSensitivity;
  _verticalValue = e.delta.y * kPixelScale * _currentSensitivity;
}

void Touchpad::OnPointerUp(const bl::PointerEvent& /*e*/) { Release(); }

// The finger's release never reaches a hidden pad.
void Touchpad::OnDisable() { Release(); }

void Touchpad::Release() {
  _isPressed = false;
  _horizontalValue = _verticalValue = 0;
}

// Reading uses the value up, so a second caller in the same frame gets 0. After 1.22 is read and
// the finger lifts, the next read records 0, and a new drag of 1.22 then counts as fresh.
float Touchpad::HorizontalValue() {
  if (_horizontalValue == _previousHorizontalValue) return 0;
  _previousHorizontalValue = _horizontalValue;
  return _horizontalValue;
}

float Touchpad::VerticalValue() {
  if (_verticalValue == _previousVerticalValue) return 0;
  _previousVerticalValue = _verticalValue;
  return _verticalValue;
}

}  // namespace Brassfire

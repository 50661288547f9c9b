/*
 * Follows one finger from press to release and turns its travel into a clamped value. The id
 * stored on press filters later events, and a new press takes the stick over.
 */
#include "game/chase/simple_joystick.h"

#include <algorithm>

namespace {
constexpr int kNoPointer = -1000;
}

void SimpleJoystick::OnPointerDown(const bl::PointerEvent& e) {
  pointer_ = e.pointerId;
  origin_ = e.position;
  value_ = {};
}

void SimpleJoystick::OnPointerDrag(const bl::PointerEvent& e) {
  if (e.pointerId != pointer_ || radius <= 0) return;
  // With radius 80, 40 pixels right gives x = 0.5, and 120 gives 1.5, clamped to 1.
  bl::Vector2 d = (e.position - origin_) * (1.0f / radius);
  value_ = {std::clamp(d.x, -1.0f, 1.0f), std::clamp(d.y, -1.0f, 1.0f)};
}

void SimpleJoystick::OnPointerUp(const bl::PointerEvent& e) {
  if (e.pointerId != pointer_) return;
  pointer_ = kNoPointer;
  value_ = {};
}

// No release may follow a disable, so a held value would otherwise stay.
void SimpleJoystick::OnDisable() {
  pointer_ = kNoPointer;
  value_ = {};
}

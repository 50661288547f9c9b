#include "platform/vehicle/hold_button.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace bl {

void HoldButton::OnPointerDown(const PointerEvent& e) {
  if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) == pointers_.end()) pointers_.push_back(e.pointerId);
  Show();
}

void HoldButton::OnPointerUp(const PointerEvent& e) {
  pointers_.erase(std::remove(pointers_.begin(), pointers_.end(), e.pointerId), pointers_.end());
  Show();
}

void HoldButton::OnDisable() {
  // A hidden pedal lets go (a mode switch mid-press must not leave it stuck).
  pointers_.clear();
  Show();
}

void HoldButton::Show() {
  auto* g = GetComponent<Graphic>();
  if (!g) return;
  if (restAlpha_ < 0) restAlpha_ = g->color.a;
  g->color.a = Held() ? restAlpha_ * heldAlpha : restAlpha_;
}

}  // namespace bl

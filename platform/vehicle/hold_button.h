// HoldButton: an on-screen pedal or arrow that counts as pressed while any
// pointer that went down on it is still down (a drag off it keeps it held,
// as a thumb sliding on glass does). Its graphic dims while held.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer.h"

namespace bl {

class HoldButton : public Component, public PointerHandler {
 public:
  float heldAlpha = 0.6f;

  bool Held() const { return !pointers_.empty(); }

  uint32_t PointerMask() const override { return kPointerDown | kPointerUp; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override;

 private:
  void Show();
  std::vector<int> pointers_;
  float restAlpha_ = -1;
};

}  // namespace bl

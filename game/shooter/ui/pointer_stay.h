// PointerStay: a button that acts every frame while a finger holds it.
//
// Press sets the hold, release clears it; each frame the hold is set, every
// listener of `pointerStayEvent` is called (the fire button fires this way).
// Hiding the button under the finger ends the hold, so it never fires on
// its own when shown again.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer.h"

namespace Brassfire::UI {

class PointerStay : public bl::Component, public bl::PointerHandler {
 public:
  std::vector<std::function<void()>> pointerStayEvent;

  bool IsPointerStay() const { return _isPointerStay; }

  void OnFrame() override;
  void OnDisable() override { _isPointerStay = false; }

  uint32_t PointerMask() const override { return bl::kPointerDown | bl::kPointerUp; }
  void OnPointerDown(const bl::PointerEvent&) override { _isPointerStay = true; }
  void OnPointerUp(const bl::PointerEvent&) override { _isPointerStay = false; }

 private:
  bool _isPointerStay = false;
};

}  // namespace Brassfire::UI

#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/pointer.h"

// SimpleJoystick: the on-foot thumb stick. While a finger holds it, Value()
// is the thumb's offset from where it went down over `radius` pixels, each
// axis -1..1 (up is +y); released it is zero.
class SimpleJoystick : public bl::Component, public bl::PointerHandler {
 public:
  float radius = 80;

  bl::Vector2 Value() const { return value_; }

  uint32_t PointerMask() const override { return bl::kPointerDown | bl::kPointerDrag | bl::kPointerUp; }
  void OnPointerDown(const bl::PointerEvent& e) override;
  void OnPointerDrag(const bl::PointerEvent& e) override;
  void OnPointerUp(const bl::PointerEvent& e) override;
  void OnDisable() override;

 private:
  int pointer_ = -1000;
  bl::Vector2 origin_;
  bl::Vector2 value_;
};

// SteeringWheel: an on-screen wheel turned by dragging a finger around its
// centre. Turning clockwise steers right; it stops at ±maxAngle and, once
// let go, springs back to straight at returnSpeed degrees a second (in real
// time, so it still comes back while the game is paused).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer.h"

namespace bl {

class SteeringWheel : public Component, public PointerHandler {
 public:
  float maxAngle = 180;
  float returnSpeed = 400;

  // Degrees, clockwise positive.
  float Angle() const { return angle_; }
  // -1 .. 1.
  float Steer() const;
  bool Held() const { return held_; }
  // The wheel's centre in screen pixels.
  Vector2 ScreenCentre() const;

  uint32_t PointerMask() const override { return kPointerDown | kPointerDrag | kPointerUp; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void Show();
  float angle_ = 0;
  bool held_ = false;
  int pointer_ = 0;
  Vector2 last_;
};

}  // namespace bl

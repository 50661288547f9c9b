// VirtualJoystick: the on-screen stick on its round background.
//
//   1. Before the first frame: w = the background's width, radius r = w / 2,
//      run band half-width w / 3. A background that takes no pointers is
//      reported once (it then never moves).
//   2. Press and drag: the finger point (x, y) in the background's own
//      coordinates (centre at the origin). Run = y > r and |x| < w / 3, on the
//      point before clamping: the finger pulled past the top rim, near the
//      middle. Then the point is clamped onto the rim, the knob follows it and
//      the values are the point over r, each -1..1. A point that cannot be
//      converted changes nothing.
//   3. Release: values 0, run off, knob back to the centre.
// A finger lost while the stick is hidden counts as released, so a stick
// shown again never pushes on its own.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer.h"

namespace bl {
class Image;
}

namespace Brassfire {

class VirtualJoystick : public bl::Component, public bl::PointerHandler {
 public:
  bl::Image* _imgBackground = nullptr;  // its rectangle sets the size
  bl::Image* _imgJoystick = nullptr;    // the knob, a child of the background

  float HorizontalValue() const { return horizontalValue_; }
  float VerticalValue() const { return verticalValue_; }
  bool IsRun() const { return isRun_; }

  void OnStart() override;
  void OnDisable() override;

  uint32_t PointerMask() const override { return bl::kPointerDown | bl::kPointerDrag | bl::kPointerUp; }
  void OnPointerDown(const bl::PointerEvent& e) override { OnPointerDrag(e); }
  void OnPointerDrag(const bl::PointerEvent& e) override;
  void OnPointerUp(const bl::PointerEvent& e) override;

 private:
  void Release();
  void PlaceKnob(float x, float y);

  float _backgroundWidth = 0;
  float _backgroundHalfWidth = 0;
  float _minBackgroundRunWidth = 0;
  float _fingerPositionX = 0;
  float _fingerPostionY = 0;
  float horizontalValue_ = 0;
  float verticalValue_ = 0;
  bool isRun_ = false;
};

}  // namespace Brassfire

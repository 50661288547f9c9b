// BaseButton: an image that takes pointer down, up and click.
//
// Its interactable state is the hit-test flag of its own image; the press
// animations (AnimatePress / AnimateUnpress, see ButtonColor, ButtonImage,
// ButtonScale) act on `target`, which never takes pointers itself.
// The show animations (AnimateFadeShow / AnimateScaleShow) make the button
// non-interactable until they have played.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer.h"
#include "game/framework/base.h"

namespace bl {
class Image;
}

namespace Korvel::UI {

class BaseButton : public Core::Base, public bl::PointerHandler {
 public:
  bl::Image* target = nullptr;
  std::vector<std::function<void()>> onClick;
  bl::Image* image = nullptr;  // found when created

  void OnCreate() override;

  bool IsInteractable() const;
  void SetIsInteractable(bool value);

  void AnimateFadeShow(float delay, float showTime);
  void AnimateScaleShow(float delay, float showTime);
  void ShowAnimationUtil(const std::function<void()>& preAction, const bl::TweenRef& tween, float delay);

  uint32_t PointerMask() const override { return bl::kPointerDown | bl::kPointerUp | bl::kPointerClick; }
  void OnPointerDown(const bl::PointerEvent& e) override;
  void OnPointerUp(const bl::PointerEvent& e) override;
  void OnPointerClick(const bl::PointerEvent& e) override;

 protected:
  virtual void AnimatePress() {}
  virtual void AnimateUnpress() {}
};

}  // namespace Korvel::UI

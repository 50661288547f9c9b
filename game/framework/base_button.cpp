/*
 * Passes a button's pointer events to its press hooks and click list, and plays its show
 * animations. Both show methods build a tween on `target` and hand it to ShowAnimationUtil, which
 * locks the button through its image's hit test, puts the target in its starting state and unlocks
 * the button as the last step of the sequence.
 */
#include "game/framework/base_button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"

namespace Korvel::UI {

void BaseButton::OnCreate() {
  image = GetComponent<bl::Image>();
  if (image)
    image->hitTest = true;
  else
    bl::Log::Error("Button " + Describe() + " has no image to take pointers");
  if (target) target->hitTest = false;
}

bool BaseButton::IsInteractable() const { return image && image->hitTest; }

void BaseButton::SetIsInteractable(bool value) {
  if (image) image->hitTest = value;
}

void BaseButton::OnPointerDown(const bl::PointerEvent&) { AnimatePress(); }
void BaseButton::OnPointerUp(const bl::PointerEvent&) { AnimateUnpress(); }

void BaseButton::OnPointerClick(const bl::PointerEvent&) {
  // Copied: an action may change the list (a panel rewiring its buttons).
  std::vector<std::function<void()>> actions = onClick;
  for (auto& action : actions)
    if (action) action();
}

void BaseButton::AnimateFadeShow(float delay, float showTime) {
  // The lambdas hold this local pointer rather than the member, so assigning another `target`
  // later does not redirect a tween already made.
  bl::Image* t = target;
  if (!t) return;
  bl::Tween fade = bl::Tweens::Current()
                       .Drive<float>([t] { return t->Alpha(); }, [t](float a) { t->SetAlpha(a); }, 1.0f, showTime)
                       .Curve(bl::Ease::SineIn)
                       .Bind(t);
  ShowAnimationUtil([t] { t->SetAlpha(0); }, fade, delay);
}

void BaseButton::AnimateScaleShow(float delay, float showTime) {
  bl::Image* t = target;
  if (!t) return;
  bl::Tween scale = bl::Tweens::Current().Scale(*t->transform, {1, 1, 1}, showTime).Curve(bl::Ease::BackOut);
  ShowAnimationUtil([t] { t->transform->SetLocalScale({0, 0, 0}); }, scale, delay);
}

void BaseButton::ShowAnimationUtil(const std::function<void()>& preAction, const bl::TweenRef& tween, float delay) {
  // An earlier show still playing would otherwise reach its own OnFinish and unlock the button in
  // the middle of this one.
  KillSequences();
  SetIsInteractable(false);
  // Runs before the delay starts, so the target is already transparent or at zero scale while it
  // waits.
  if (preAction) preAction();
  // With a delay of 0.5 and a 0.3 s tween the button takes pointers again after about 0.8 s.
  Sequence({Delay(delay), tween, OnFinish([this] { SetIsInteractable(true); })});
}

}  // namespace Korvel::UI

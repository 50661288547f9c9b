/*
 * Keeps the list of enabled animators and walks it twice at the animate stage: first clocks and
 * poses, then IK, so IK handlers see the other animators already posed. Removal only nulls a slot,
 * and the list is compacted after both walks, which keeps indices valid while handlers add or
 * remove animators.
 */
#include "engine/anim/animation.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/time.h"

namespace bl {

Animation* Animation::Instance() { return Runtime::Get<Animation>(); }

void Animation::Add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void Animation::Remove(Animator* a) {
  auto it = std::find(animators_.begin(), animators_.end(), a);
  if (it == animators_.end()) return;
  *it = nullptr;
  dirty_ = true;
}

int Animation::AnimatorCount() const {
  return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void Animation::OnStage(Stage stage) {
  if (stage != Stage::Animate) return;
  Runtime& rt = Runtime::Current();
  const float dt = Time::DeltaTime();
  // Handlers may add or remove animators; new ones wait for the next frame.
  size_t n = animators_.size();
  for (size_t i = 0; i < n; ++i)
    if (Animator* a = animators_[i]) rt.Call(a, "Animator update", [a, dt] { a->Advance(dt); });
  for (size_t i = 0; i < n && i < animators_.size(); ++i)
    if (Animator* a = animators_[i]) rt.Call(a, "Animator IK", [a] { a->RunIK(); });
  // Erasing during a walk would shift later animators onto indices already passed, so they would
  // miss a frame.
  if (dirty_) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    dirty_ = false;
  }
}

}  // namespace bl

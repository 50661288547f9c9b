#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/pointer.h"

namespace bl {
class Camera;
class GameObject;
class Text;
}  // namespace bl

// TargetPractice: the shooting phase until the real shooter arrives. It sits
// on a full-screen touch area; a tap or click fires through that point of
// `camera`'s view, and a standing dummy it hits falls down and counts as a
// soldier shot dead: the level controller's kill counter rises and the level
// completes on the same kill a soldier's would (the second kill, the fifth in
// level 1).
class TargetPractice : public bl::Component, public bl::PointerHandler {
 public:
  bl::Camera* camera = nullptr;
  std::vector<bl::Ref<bl::GameObject>> targets;  // the dummies of every level
  bl::Text* hits = nullptr;                       // "Hits: n", if set

  uint32_t PointerMask() const override { return bl::kPointerDown; }
  void OnPointerDown(const bl::PointerEvent& e) override;

  // Fires through a screen point; true when a standing dummy was hit.
  bool ShootAt(bl::Vector2 screen);
  // A dummy goes down (once) and counts as a kill.
  void Hit(bl::GameObject* target);

 private:
  bl::GameObject* TargetOf(bl::GameObject* o) const;
  std::vector<bl::GameObject*> down_;
};

#pragma once

#include "engine/core/component.h"

namespace bl {
class CharacterMover;
class Transform;
}  // namespace bl
class SimpleJoystick;

// Char_Simple: the officer on foot, between the intro and the police car.
// Each frame it reads the keyboard (W/S/A/D or the arrows) and the thumb
// stick, walks the capsule (CharacterMover, with gravity) that way relative
// to the view's heading, and turns to face where it walks.
class Char_Simple : public bl::Component {
 public:
  float walkSpeed = 4;     // metres per second
  float turnSpeed = 540;   // degrees per second
  SimpleJoystick* joystick = nullptr;
  bl::Transform* view = nullptr;  // the camera whose heading "forward" means; none: world z

  void OnCreate() override;
  void OnFrame() override;

 private:
  bl::CharacterMover* mover_ = nullptr;
};

// Base: the shooter layer's component base.
//
// Gives every shooter component its own tween sequences and delayed actions:
//
//   Sequence({Move(p, 0.3f), Delay(1), OnFinish([this] { Patrol(); })}).Id("patrol");
//   KillSequence("patrol");          // every registered one with that id, newest first
//   DelayAction(2, [this] { Fire(); });
//
// A sequence made here runs in real time when the object is on the "UI"
// layer, so panels animate while the game is paused. All of this object's
// sequences are killed (not completed) whenever the component is disabled;
// a derived class that overrides OnDisable calls Base::OnDisable.
//
// Position, rotation, fade and colour helpers act on the component's own
// object: a UI rectangle moves by its anchored position, anything else by its
// world position; fade and colour act on the object's image, else its text.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

namespace bl {
class Graphic;
}

namespace Korvel::Core {

class Base : public bl::Component {
 public:
  void Activate();
  void Deactivate();

  // Calls `action` on the first frame at which `delay` seconds (real time if
  // `timeIndependent`) have run out; a delay of 0 runs it one frame later.
  bl::RoutineId DelayAction(float delay, std::function<void()> action, bool timeIndependent = false);

  // A new sequence of these items in order, registered with this object.
  bl::Sequence Sequence(std::initializer_list<bl::TweenRef> tweens);
  void KillSequence(std::string_view id, bool complete = false);
  void KillSequences(bool complete = false);
  bool ContainsSequence(std::string_view id);
  // Unregistered building blocks for Sequence: a wait, and a call.
  bl::Sequence Delay(float delay);
  bl::Sequence OnFinish(std::function<void()> tweenCallback);

  bl::Vector3 GetPosition() const;
  void SetPosition(bl::Vector3 position);
  void SetPositionX(float x);
  void SetRotation(bl::Quaternion rotation);
  void SetRotation(bl::Vector3 eulerAngles);
  bl::Tween Move(bl::Vector3 endValue, float duration);
  bl::Tween Rotate(bl::Quaternion endValue, float duration);
  bl::Tween Rotate(bl::Vector3 endEulerAngles, float duration);

  // Alpha and colour of the object's image, or else its text. An object with
  // neither is a wiring fault: one error line, and nothing happens (a dead
  // tween, alpha 0, clear colour).
  bl::Tween Fade(float endValue, float duration);
  void SetFade(float fade);
  float GetFade();
  bl::Tween Color(bl::Color endValue, float duration);
  bl::Color GetColor();

  void OnDisable() override;

 protected:
  // Registered sequences, oldest first; finished ones are dropped as they are met.
  std::vector<bl::Sequence> sequences;

 private:
  void DropFinished();
  // The image, else the text of this object; logs and returns null for neither.
  bl::Graphic* FadeTarget(const char* operation);
};

}  // namespace Korvel::Core

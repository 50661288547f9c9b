// CarAlarm: the hazard lights of a parked car, driven by the animator on
// the same object. While the animator is enabled and in "Alarm" the lights
// blink with the clip (on for the first half of each loop); when it is off
// the lights go dark and the swaying body settles back to rest.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace content {

class CarAlarm : public bl::Component {
 public:
  bl::GameObject* lights = nullptr;  // blinking hazard lights
  bl::Transform* rock = nullptr;     // the swaying body (the animator's bone)

  bool Flashing() const { return flashing_; }

  void OnCreate() override;
  void OnFrame() override;

 private:
  bl::Quaternion rest_{};
  bool flashing_ = false;
  bool wasOn_ = false;
};

}  // namespace content

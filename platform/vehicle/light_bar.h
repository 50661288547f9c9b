// LightBar: the police car's light bar flashes red and blue in turn while
// its object is active (the siren lights are on), in scaled time so a
// paused game freezes it. Each comes back in its own colour when the bar is
// switched on again.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace bl {

class LightBar : public Component {
 public:
  GameObject* red = nullptr;
  GameObject* blue = nullptr;
  float period = 0.5f;  // seconds of one red and one blue flash

  void OnEnable() override;
  void OnFrame() override;

 private:
  void Show();
  double time_ = 0;
};

}  // namespace bl

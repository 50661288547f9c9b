#pragma once

#include "engine/core/component.h"
#include "engine/render/mesh_renderer.h"

namespace bl {
class AudioSource;
}

// Hurdel_Script: an obstacle on the road. Hit by the police car it sounds
// its alert and blinks (changed, default, changed, default, changed, each
// 0.3 s) and ends on its default material, 1.5 s after the hit.
class Hurdel_Script : public bl::Component {
 public:
  bl::Material Mat_Default;
  bl::Material Mat_Cahng;
  bl::AudioSource* Alert_Sound = nullptr;

  void OnContactEnter(const bl::Contact& contact) override;

 private:
  bl::Routine Blink();
};

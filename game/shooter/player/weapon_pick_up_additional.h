// WeaponPickUpAdditional: how a lying weapon shows itself. Lying, its
// display animation plays and it is drawn at twice its size; in the hand
// the animation stops and it is its own size.
#pragma once

#include "engine/core/component.h"

namespace bl {
class Animator;
}

namespace Brassfire {

class WeaponPickUpAdditional : public bl::Component {
 public:
  static constexpr float kLyingScale = 2;

  bl::Animator* _animator = nullptr;

  void OnCreate() override;
  void OnPickedUp();
  void OnDropped();
};

}  // namespace Brassfire

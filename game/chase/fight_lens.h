#pragma once

#include "engine/core/component.h"

namespace bl {
class Transform;
}

// FightLens: on the shooter's camera rig, before its camera component. The
// intro and the fight share one camera: when the rig first comes to life
// (the fight starts) that camera moves into the rig's container, to the
// container's own spot, and from then on the rig drives it.
class FightLens : public bl::Component {
 public:
  bl::Transform* lens = nullptr;
  bl::Transform* container = nullptr;

  void OnCreate() override;
};

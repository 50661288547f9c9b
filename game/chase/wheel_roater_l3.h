#pragma once

#include <vector>

#include "engine/core/component.h"

// Wheel_roaterL3: as Wheel_roater, for two wheels (Wheeels[0] and [1]).
class Wheel_roaterL3 : public bl::Component {
 public:
  float speed = 720;
  std::vector<bl::GameObject*> Wheeels;

  void OnFrame() override;
};

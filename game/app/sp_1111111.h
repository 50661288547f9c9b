#pragma once

#include "engine/core/component.h"

// "SP1": passes straight on to the privacy gate.
class SP_1111111 : public bl::Component {
 public:
  void OnStart() override;
};

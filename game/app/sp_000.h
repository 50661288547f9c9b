#pragma once

#include "engine/core/component.h"

// "SP0": shows the two startup banners, then loads "SP1".
class SP_000 : public bl::Component {
 public:
  void OnStart() override;

 private:
  bl::Routine Delay();
};

#pragma once

#include "engine/core/component.h"

// First scene of the build: waits 4 s, then loads "SP0".
class AdIlizer : public bl::Component {
 public:
  void OnStart() override;

 private:
  bl::Routine Delay();
};

// DesiredFrameRate: sets the app's target frame rate when created.
#pragma once

#include "engine/core/component.h"

namespace Brassfire {

class DesiredFrameRate : public bl::Component {
 public:
  int frameRate = 60;
  void OnCreate() override;
};

}  // namespace Brassfire

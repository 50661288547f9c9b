#pragma once

#include <string>

#include "engine/core/component.h"

// FailZone: on a "fail" volume, what the failure panel says when the police
// car ends up in it ("You drove into the river").
class FailZone : public bl::Component {
 public:
  std::string reason;
};

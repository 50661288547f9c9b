// AdsSdk: one-time initialisation of the ad SDK.
#pragma once

#include <functional>

#include "platform/ads/ad_types.h"

namespace bl {

class AdsSdk {
 public:
  // The first call starts initialisation; every call gets its completion
  // callback (later calls soon after, with the same status).
  static void Initialize(std::function<void(InitializationStatus)> onComplete);
  static bool Initialized();
};

}  // namespace bl

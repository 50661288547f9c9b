/*
 * Hands SDK start-up to the current ad network; without one, Initialize just warns and drops the
 * callback, and Initialized is false.
 */
#include "platform/ads/ads_sdk.h"

#include "platform/ads/ad_network.h"

namespace bl {

void AdsSdk::Initialize(std::function<void(InitializationStatus)> onComplete) {
  AdNetwork* net = AdNetwork::Get();
  if (!net) {
    WarnNoAdNetwork("initialisation");
    return;
  }
  net->Initialize(std::move(onComplete));
}

bool AdsSdk::Initialized() {
  const AdNetwork* net = AdNetwork::Get();
  return net && net->Initialized();
}

}  // namespace bl

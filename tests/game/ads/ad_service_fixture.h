// The ad service on a fresh runtime with the stand-in network.
#pragma once

#include <functional>

#include "game/ads/ads.h"
#include "tests/platform/ads/ads_fixture.h"

namespace bltest {

class AdServiceTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    AdManager::ResetStatics();
  }
  void TearDown() override {
    AdsTest::TearDown();
    AdManager::ResetStatics();
  }
  // Builds the service with its settings filled before it is created, then
  // runs until its start-up loads have answered.
  AdManager* Service(const std::function<void(AdManager&)>& settings = {}, bl::AdsConfig config = {},
                     bool settle = true) {
    if (!net) Install(config);
    rt->BeginBatch();
    auto* ads = bl::GameObject::Create("AdManager")->AddComponent<AdManager>();
    if (settings) settings(*ads);
    rt->EndBatch();
    if (settle) RunFor(config.init + config.latency + 0.1);
    return ads;
  }
  static bl::AdsConfig NoFill(bl::AdFormat format) {
    bl::AdsConfig c;
    c.fill[static_cast<int>(format)] = 0;
    return c;
  }
};

}  // namespace bltest

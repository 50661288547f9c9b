/*
 * Follows interstitial ads from load to close and checks the game's time scale along the way. With
 * showLoadingAdsPanel on, a request saves the current scale, sets it to 0, waits two real seconds
 * and then shows the ad, or restores the scale and loads if none is ready. Closing or failing to
 * open also restores the scale and starts the next load. The tests read these steps from the log,
 * the trace and the simulated network, and move time on with RunFor and RunUntil.
 */
#include <gtest/gtest.h>

#include "tests/game/ads/ad_service_fixture.h"

namespace {

using bltest::AdServiceTest;

class AdManagerInterstitial : public AdServiceTest {
 protected:
  static constexpr double kFrame = 1.0 / 60;
  // The service's interstitial step lines (those spelled as it spells them), in order.
  static std::vector<std::string> InterstitialLines() {
    // The search text leaves out the first letter, so it matches both "Intersitial" and
    // "intersitial". Lines with the usual spelling, "interstitial", do not match, which keeps the
    // load error out of the list. "fail To load" lacks the word and is compared whole.
    std::vector<std::string> out;
    for (const auto& l : bl::Log::Lines())
      if (l.text.find("ntersitial") != std::string::npos || l.text == "fail To load") out.push_back(l.text);
    return out;
  }
};

TEST_F(AdManagerInterstitial, NoAdReadyFreezesForTwoRealSecondsThenRestoresAndLoads) {
  AdManager* ads = Service([](AdManager& a) { a.showLoadingAdsPanel = true; }, NoFill(bl::AdFormat::Interstitial));
  EXPECT_NE(LogIndex("interstitial ad failed to load an ad with error : Code: 3"), -1);
  EXPECT_FALSE(ads->isLoadingIntersitialAd);
  double t0 = Now();
  ads->ShowInterstitialAd();
  EXPECT_EQ(bl::Time::TimeScale(), 0);
  // One frame before the two seconds are up the game must still be frozen, and half a frame after
  // them it must run again.
  RunUntil(t0 + 2 - kFrame);
  EXPECT_EQ(bl::Time::TimeScale(), 0);
  // This one line comes from the start-up load, which failed. The request itself has not started a
  // load yet.
  EXPECT_EQ(bl::Log::Count("loading intersitial ad"), 1);
  RunUntil(t0 + 2 + kFrame / 2);
  EXPECT_EQ(bl::Time::TimeScale(), 1);
  EXPECT_EQ(bl::Log::Count("loading intersitial ad"), 2) << "a new load starts when no ad was ready";
  EXPECT_TRUE(ads->isLoadingIntersitialAd);
}

TEST_F(AdManagerInterstitial, ClosingBringsBackTheTimeScaleOfTheRequest) {
  struct Case {
    const char* name;
    float scale;
  };
  // The paused case shows that closing puts back the saved value and does not simply set 1: a game
  // at 0 stays at 0.
  const Case cases[] = {{"playing", 1}, {"slow motion", 0.5f}, {"paused game", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdManager* ads = Service([](AdManager& a) { a.showLoadingAdsPanel = true; });
    bl::Time::SetTimeScale(c.scale);
    ads->ShowInterstitialAd();
    EXPECT_FLOAT_EQ(ads->currentTimeScale, c.scale);
    // The freeze takes 2 seconds, so at 2.5 the ad is up, and after another 2.5 it has closed.
    RunFor(2.5);
    ASSERT_TRUE(net->Showing());
    EXPECT_EQ(bl::Time::TimeScale(), 0) << "the game stays frozen while the ad is up";
    RunFor(2.5);
    EXPECT_FALSE(net->Showing());
    EXPECT_FLOAT_EQ(bl::Time::TimeScale(), c.scale);
    bl::GameObject::Destroy(ads->gameObject);
    Step();
    AdManager::ResetStatics();
    bl::Time::SetTimeScale(1);
  }
}

TEST_F(AdManagerInterstitial, OverlappingRequestsStillBringBackThePlayingTimeScale) {
  // A double tap starts two transition sequences; the second request must not
  // save the 0 of the first one's freeze, or the game would stay frozen.
  AdManager* ads = Service([](AdManager& a) { a.showLoadingAdsPanel = true; });
  ads->ShowInterstitialAd();
  RunFor(1);
  ads->ShowInterstitialAd();
  EXPECT_FLOAT_EQ(ads->currentTimeScale, 1);
  // The first sequence ends 2 seconds after its tap and the second a second later, while the first
  // ad is up, so only one show reaches the network.
  RunFor(8);
  EXPECT_FALSE(net->Showing());
  EXPECT_EQ(bl::Time::TimeScale(), 1);
  EXPECT_EQ(Count("ad_sdk", "op", "show"), 1) << "the second request found the first ad in use";
}

TEST_F(AdManagerInterstitial, StopShowingAdsTouchesNoTimeScaleAndLeavesBannersAlone) {
  AdManager* ads = Service([](AdManager& a) {
    a.showLoadingAdsPanel = true;
    // Rewarded video and app-open ads are switched on here, so that stopShowingAds alone is what
    // holds them back.
    a.stopShowingAds = true;
    a.wantToShowVideoAd = true;
    a.showAppOpenAd = true;
  });
  ads->ShowInterstitialAd();
  ads->ShowRewardedVideoAd();
  ads->ShowRewardedInterstitialAd();
  // This pair imitates a return from the background, which would otherwise schedule an app-open
  // ad.
  bl::App::NotifyPause(true);
  bl::App::NotifyPause(false);
  ads->ShowBannerTopLeft();
  RunFor(3);
  for (const auto& line : bl::Trace::Captured()) EXPECT_EQ(line.find("\"timescale\""), std::string::npos) << line;
  EXPECT_EQ(bl::Log::Count("loading intersitial ad"), 0);
  EXPECT_EQ(bl::Log::Count("Loading the rewarded ad."), 0);
  EXPECT_EQ(Count("ad", "op", "DelayInAppOpen"), 0);
  EXPECT_EQ(Count("ad_sdk", "format", "app_open"), 0);
  EXPECT_TRUE(ads->bannerViewTopLeftLoaded && ads->bannerViewTopLeftShowing);
}

TEST_F(AdManagerInterstitial, TheClosedHandlerLoadsTheNextSoTwoAdsPlayInARow) {
  AdManager* ads = Service();
  ads->ShowInterstitialAd();
  RunFor(3);
  std::vector<std::string> lines = InterstitialLines();
  // The closed handler starts the next load before it writes its own line, so the load line comes
  // first.
  EXPECT_EQ(lines, (std::vector<std::string>{"loading intersitial ad", "Intersitial ad opened",
                                             "loading intersitial ad", "intersitial ad closed"}));
  RunFor(1);
  ASSERT_TRUE(ads->_interstitialAd);
  EXPECT_TRUE(ads->_interstitialAd->CanShowAd());
  ads->ShowInterstitialAd();
  RunFor(3);
  EXPECT_EQ(Count("ad_sdk", "op", "show"), 2);
  EXPECT_EQ(bl::Log::Count("intersitial ad closed"), 2);
}

TEST_F(AdManagerInterstitial, FailingToOpenRestoresTheTimeScaleAndReloads) {
  bl::AdsConfig c;
  // With this setting the ad still loads but does not open, so the failure comes only after the
  // two-second freeze.
  c.fail = 1;
  AdManager* ads = Service([](AdManager& a) { a.showLoadingAdsPanel = true; }, c);
  ads->ShowInterstitialAd();
  RunFor(2.2);
  EXPECT_EQ(bl::Time::TimeScale(), 1);
  std::vector<std::string> lines = InterstitialLines();
  ASSERT_GE(lines.size(), 3u);
  // Only the last three lines belong to the failed show; the start-up load has written its own
  // line before them.
  std::vector<std::string> tail(lines.end() - 3, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"fail To load", "loading intersitial ad", "intersitial ad fail to load"}));
  EXPECT_TRUE(ads->isLoadingIntersitialAd);
}

TEST_F(AdManagerInterstitial, WithoutTheFreezeTheAdShowsInTheSameCall) {
  // The loading panel is off here, so there is no wait and the time scale is never touched.
  AdManager* ads = Service();
  ads->ShowInterstitialAd();
  EXPECT_TRUE(net->Showing());
  EXPECT_EQ(Count("timescale", "ev", "timescale"), 0);
}

TEST_F(AdManagerInterstitial, StartUpLoadsEveryFormatInOrderAfterInitialisation) {
  bl::AdsConfig c;
  c.init = 0.4;
  Service(
      [](AdManager& a) {
        a.wantToShowVideoAd = true;
        a.wantToShowRewardedInterstitialAd = true;
      },
      c, false);
  RunFor(0.3);
  EXPECT_EQ(LogIndex("startInit"), -1);
  RunFor(0.2);
  std::vector<std::string> loads;
  for (const auto& line : bl::Trace::Captured()) {
    auto j = nlohmann::json::parse(line);
    if (j["ev"] == "ad_sdk" && j["op"] == "load") loads.push_back(j["format"]);
  }
  EXPECT_EQ(loads, (std::vector<std::string>{"interstitial", "app_open", "rewarded_interstitial", "rewarded"}));
  EXPECT_EQ(LogIndex("startInit"), 0);
}

}  // namespace

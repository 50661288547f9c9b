/*
 * Covers the rewarded, rewarded interstitial and app-open formats of the ad manager, each loaded
 * at start-up and replaced by its own rule. A rewarded ad loads its successor when it closes but
 * does not retry a failed load. A rewarded interstitial request without an ad schedules a load
 * after a growing delay. An app-open ad shows shortly after the app returns from the background,
 * and a used one is replaced when the next return finds none. Timing is checked against trace
 * timestamps, measured from a start time taken in the test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/ads/ad_service_fixture.h"

namespace {

using bltest::AdServiceTest;

class AdManagerRewarded : public AdServiceTest {
 protected:
  static constexpr double kFrame = 1.0 / 60;
  static void Rewarded(AdManager& a) {
    a.wantToShowVideoAd = true;
    a.showLoadingAdsPanel = true;
  }
};

TEST_F(AdManagerRewarded, WithTheFormatOffAShowRequestDoesNothing) {
  // The loading panel is on but the format is not, so a freeze here would mean the request had got
  // past the format check.
  AdManager* ads = Service([](AdManager& a) { a.showLoadingAdsPanel = true; });
  ads->ShowRewardedVideoAd();
  RunFor(3);
  EXPECT_EQ(Count("timescale", "ev", "timescale"), 0);
  EXPECT_EQ(bl::Log::Count("Loading the rewarded ad."), 0);
  EXPECT_EQ(Count("ad_sdk", "format", "rewarded"), 0);
}

TEST_F(AdManagerRewarded, AFailedStartUpLoadLeavesEveryRequestAFreezeAndNothingElse) {
  AdManager* ads = Service(Rewarded, NoFill(bl::AdFormat::Rewarded));
  ASSERT_EQ(bl::Log::Count("Rewarded ad failed to load an ad with error : Code: 3"), 1);
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "Rewarded ad failed to load an ad with error : "));
  // Two rounds show that the first request changes nothing: the second freezes for the same two
  // seconds, and the load line is still written only once, by start-up.
  for (int request = 0; request < 2; ++request) {
    double t0 = Now();
    ads->ShowRewardedVideoAd();
    EXPECT_EQ(bl::Time::TimeScale(), 0);
    RunUntil(t0 + 2 - kFrame);
    EXPECT_EQ(bl::Time::TimeScale(), 0);
    RunUntil(t0 + 2 + kFrame / 2);
    EXPECT_EQ(bl::Time::TimeScale(), 1);
    RunFor(1);
  }
  EXPECT_EQ(bl::Log::Count("Loading the rewarded ad."), 1) << "no retry after a failed rewarded load";
  EXPECT_EQ(Count("ad_sdk", "op", "show"), 0);
}

TEST_F(AdManagerRewarded, AWatchedAdRewardsRestoresTheTimeScaleAndLoadsTheNext) {
  AdManager* ads = Service(Rewarded);
  ASSERT_TRUE(ads->_rewardedAd);
  // This copy keeps the used ad alive after the manager has replaced it, so the end of the test
  // can tell the two apart and see that the old one was destroyed.
  auto first = ads->_rewardedAd;
  ads->ShowRewardedVideoAd();
  RunFor(2.5);
  EXPECT_EQ(bl::Time::TimeScale(), 0);
  RunFor(2.5);
  EXPECT_EQ(bl::Time::TimeScale(), 1);
  int reward = LogIndex("Rewarding User");
  ASSERT_NE(reward, -1);
  // The general reward line comes directly before the detailed one. For a rewarded interstitial
  // the two are the other way round.
  EXPECT_EQ(LogIndex("Rewarded ad rewarded the user. Type: coins, amount: 10."), reward + 1);
  int closed = LogIndex("Rewarded ad full screen content closed.");
  EXPECT_GT(closed, reward);
  // The search starts at the closing line, because start-up has written the same load line
  // earlier.
  EXPECT_EQ(LogIndex("Loading the rewarded ad.", closed), closed + 1);
  for (const char* line : {"Rewarded ad full screen content opened.", "Rewarded ad recorded an impression.",
                           "Rewarded ad paid "})
    EXPECT_NE(LogIndex(line), -1) << line;
  RunFor(1);
  ASSERT_TRUE(ads->_rewardedAd);
  EXPECT_NE(ads->_rewardedAd, first);
  EXPECT_TRUE(first->IsDestroyed());
}

// Each request without an ad raises the attempt counter and waits 2 to that power in seconds, with
// the power capped at 6. Seven calls at once therefore come due after 2, 4, 8, 16, 32, 64 and
// again 64 seconds, not 128. The waits run side by side and do not add up.
TEST_F(AdManagerRewarded, RewardedInterstitialRequestsWithoutAnAdRetryAfterGrowingDelays) {
  AdManager* ads = Service([](AdManager& a) { a.wantToShowRewardedInterstitialAd = true; },
                           NoFill(bl::AdFormat::RewardedInterstitial));
  EXPECT_NE(LogIndex("rewarded interstitial ad failed to load an ad with error : Code: 3"), -1);
  double t0 = Now();
  for (int i = 0; i < 7; ++i) ads->ShowRewardedInterstitialAd();
  EXPECT_EQ(ads->retryAttemptRewarded, 7);
  RunFor(70);
  std::vector<double> loads;
  // The comparison leaves out the start-up load, which happened before t0. Rounding to hundredths
  // allows for small errors in the summed frame times.
  for (double t : Times("ad", "op", "LoadRewardedInterstitialAd"))
    if (t > t0) loads.push_back(std::round((t - t0) * 100) / 100);
  EXPECT_EQ(loads, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
  // The second call at 64 s finds the first one's load in flight.
  EXPECT_EQ(bl::Log::Count("Loading the rewarded interstitial ad."), 7);
}

TEST_F(AdManagerRewarded, ThreeRequestsApartEachScheduleTheirOwnLoad) {
  AdManager* ads = Service([](AdManager& a) { a.wantToShowRewardedInterstitialAd = true; },
                           NoFill(bl::AdFormat::RewardedInterstitial));
  std::vector<double> due;
  for (int i = 0; i < 3; ++i) {
    // Each delay counts from its own request. Requests at 0, 0.5 and 1 second with delays of 2, 4
    // and 8 come due at 2, 4.5 and 9, all within the time run below.
    due.push_back(Now() + std::pow(2.0, i + 1));
    ads->ShowRewardedInterstitialAd();
    RunFor(0.5);
  }
  RunFor(10);
  std::vector<double> loads = Times("ad", "op", "LoadRewardedInterstitialAd");
  loads.erase(loads.begin());  // the start-up load
  ASSERT_EQ(loads.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(loads[i], due[i], kFrame);
}

TEST_F(AdManagerRewarded, EitherRewardedFormatServesTheCombinedRequest) {
  AdManager* ads = Service(
      [](AdManager& a) {
        a.wantToShowVideoAd = true;
        a.wantToShowRewardedInterstitialAd = true;
      },
      NoFill(bl::AdFormat::Rewarded));
  ASSERT_TRUE(ads->isLoadedRewardedIntersitialAd);
  // Only the rewarded load failed, so the combined request has to fall to the rewarded
  // interstitial.
  ads->Show_RewardedVideoAd_RewardedIntersitialAd();
  RunFor(3);
  EXPECT_EQ(Count("ad", "op", "ShowRewardedVideoAd"), 0);
  EXPECT_EQ(Count("ad", "op", "ShowRewardedInterstitialAd"), 1);
  int reward = LogIndex("Rewarded interstitial ad rewarded the user. Type: coins, amount: 10.");
  ASSERT_NE(reward, -1);
  EXPECT_EQ(LogIndex("Rewarding User"), reward + 1);
  EXPECT_NE(LogIndex("Rewarded interstitial ad full screen content closed."), -1);
  EXPECT_FALSE(ads->isLoadedRewardedIntersitialAd);
  EXPECT_EQ(bl::Log::Count("Loading the rewarded interstitial ad."), 1) << "closing starts no new load";

  // Used up and nothing else held: the combined request does nothing.
  bl::Trace::Clear();
  ads->Show_RewardedVideoAd_RewardedIntersitialAd();
  EXPECT_EQ(Count("ad", "op", "ShowRewardedInterstitialAd"), 0);
}

// ---- app-open ----

class AdManagerAppOpen : public AdServiceTest {
 protected:
  static constexpr double kFrame = 1.0 / 60;
  static void AppOpen(AdManager& a) { a.showAppOpenAd = true; }
};

TEST_F(AdManagerAppOpen, ReturnsFromTheBackgroundShowTheAdOnce) {
  // This local type hides the fixture's Step function inside the test, so time moves on through
  // RunFor and RunUntil here.
  struct Step {
    double at;
    bool paused;
  };
  struct Case {
    const char* name;
    bool showAppOpenAd;
    bool stopShowingAds;
    std::vector<Step> steps;          // offsets from the start
    std::vector<double> delayedCalls;  // DelayInAppOpen offsets
    int shown;
  };
  // The delayed call comes 0.15 seconds after a return: 1.0 gives 1.15. In the quick cycles the
  // return at 0.55 would come due at 0.70, but the app pauses again at 0.6, and only the return at
  // 0.65 leads to a call, at 0.8.
  const Case cases[] = {
      {"one return", true, false, {{0.5, true}, {1.0, false}}, {1.15}, 1},
      {"two quick cycles", true, false, {{0.5, true}, {0.55, false}, {0.6, true}, {0.65, false}}, {0.8}, 1},
      {"app-open ads off", false, false, {{0.5, true}, {1.0, false}}, {}, 0},
      {"ads stopped", true, true, {{0.5, true}, {1.0, false}}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdManager* ads = Service([&](AdManager& a) {
      a.showAppOpenAd = c.showAppOpenAd;
      a.stopShowingAds = c.stopShowingAds;
    });
    // An ad is available even with showAppOpenAd off, since that flag governs showing and not the
    // start-up load. Stopping ads makes it unavailable.
    EXPECT_EQ(ads->IsAdAvailable(), !c.stopShowingAds);
    bl::Trace::Clear();
    double t0 = Now();
    for (const Step& s : c.steps) {
      RunUntil(t0 + s.at);
      bl::App::NotifyPause(s.paused);
    }
    RunFor(1);
    std::vector<double> calls = Times("ad", "op", "DelayInAppOpen");
    ASSERT_EQ(calls.size(), c.delayedCalls.size());
    // A call runs in the first frame after it is due, so it may be up to one frame late.
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_NEAR(calls[i] - t0, c.delayedCalls[i], kFrame + 1e-6);
    EXPECT_EQ(CountWhere("ad_sdk", {{"op", "show"}, {"format", "app_open"}}), c.shown);
    bl::GameObject::Destroy(ads->gameObject);
    RunFor(3);
    AdManager::ResetStatics();
  }
}

TEST_F(AdManagerAppOpen, AUsedAdIsReplacedAtTheNextReturn) {
  AdManager* ads = Service(AppOpen);
  bl::App::NotifyPause(true);
  bl::App::NotifyPause(false);
  RunFor(3);
  EXPECT_EQ(Count("ad_sdk", "op", "show"), 1);
  EXPECT_FALSE(ads->IsAdAvailable());
  bl::App::NotifyPause(true);
  bl::App::NotifyPause(false);
  // This covers the 0.15 second delay but not the load it sets off: the call finds no ad, logs
  // that and requests one, which arrives during the following second.
  RunFor(0.2);
  EXPECT_EQ(bl::Log::Count("App open ad is not ready yet."), 1);
  RunFor(1);
  EXPECT_TRUE(ads->IsAdAvailable()) << "the lazy request has brought a new one";
}

TEST_F(AdManagerAppOpen, NoAppOpenAdAfterAnInterstitialWhoseHandlerClosedWithinTheDelay) {
  // On a phone the interstitial itself sends the app to the background.
  bl::AdsConfig c;
  c.pauseApp = true;
  AdManager* ads = Service(AppOpen, c);
  ads->ShowInterstitialAd();
  RunFor(4);
  EXPECT_EQ(bl::Log::Count("intersitial ad closed"), 1);
  EXPECT_EQ(Count("app", "event", "foreground"), 1);
  // The return to the foreground does schedule the delayed call, but the interstitial's closed
  // handler has run by the time it fires, so it shows nothing and the app-open ad is kept for
  // later.
  EXPECT_EQ(Count("ad", "op", "DelayInAppOpen"), 1);
  EXPECT_EQ(Count("ad", "op", "showAppOpenAdNow"), 0);
  EXPECT_TRUE(ads->IsAdAvailable());
}

TEST_F(AdManagerAppOpen, TheDelayRunsInRealTimeWhileTheGameIsPaused) {
  AdManager* ads = Service(AppOpen);
  bl::Time::SetTimeScale(0);
  bl::App::NotifyPause(true);
  bl::App::NotifyPause(false);
  // A delay measured in game time would never end at scale 0. In real time the 0.15 seconds have
  // passed by now.
  RunFor(0.2);
  EXPECT_EQ(Count("ad", "op", "showAppOpenAdNow"), 1);
  EXPECT_FALSE(ads->IsAdAvailable());
}

TEST_F(AdManagerAppOpen, AFailureToOpenReloadsAndLogs) {
  bl::AdsConfig c;
  c.fail = 1;
  AdManager* ads = Service(AppOpen, c);
  // Calling the show directly skips the background return and its delay, so a single frame is
  // enough to see the failure.
  ads->showAppOpenAdNow();
  Step();
  EXPECT_NE(LogIndex("App open ad failed to open full screen content with error : "), -1);
  RunFor(1);
  EXPECT_TRUE(ads->IsAdAvailable());
  EXPECT_EQ(CountWhere("ad_sdk", {{"op", "load"}, {"format", "app_open"}}), 2) << "start-up load plus the reload";
}

}  // namespace

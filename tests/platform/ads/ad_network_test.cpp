/*
 * Runs the ad network on a stepped clock and watches its answers through callbacks, the screen
 * state and trace events. Most tests follow one path: install a network with a config, request an
 * ad, run the clock past the latency, show the ad, then compare the logged events. The callbacks
 * write into locals by reference, so those locals have to outlive any pending answer. Tests that
 * turn auto-dismiss off stand in for a player at the window, and the last one leaves the network
 * out altogether.
 */
#include <gtest/gtest.h>

#include "tests/platform/ads/ads_fixture.h"

namespace {

using bltest::AdsTest;

class AdNetworkTest : public AdsTest {};

// What one load call reported, with the frame and unscaled time of the answer. The call count
// starts at 0, so a missing answer and a repeated one can both be told from a single one.
struct LoadResult {
  int calls = 0;
  int64_t frame = -1;
  double at = -1;
  std::shared_ptr<bl::InterstitialAd> ad;
  std::optional<bl::AdError> error;
};

// The callback keeps a reference to `r`, which must stay alive and at the same address until the
// answer arrives.
void LoadInterstitial(LoadResult& r, const std::string& unit = bl::TestAdUnit::Interstitial) {
  bl::InterstitialAd::Load(unit, bl::AdRequest{}, [&r](std::shared_ptr<bl::InterstitialAd> ad,
                                                       std::optional<bl::AdError> error) {
    ++r.calls;
    r.frame = bl::Time::FrameCount();
    r.at = bl::Time::UnscaledNow();
    r.ad = std::move(ad);
    r.error = std::move(error);
  });
}

TEST_F(AdNetworkTest, AnswersAfterLatencyInRealTimeAndNeverInTheCallingFrame) {
  bl::AdsConfig c;
  c.latency = 0.5;
  Install(c);
  bl::Time::SetTimeScale(0);  // a frozen game still gets its ads
  LoadResult r;
  Step();
  int64_t calledIn = bl::Time::FrameCount();
  LoadInterstitial(r);
  // The clock stops at 0.45 s, short of the 0.5 s latency, and the next run takes it to 0.55 s, so
  // the answer has to fall between the two.
  RunFor(0.45);
  EXPECT_EQ(r.calls, 0);
  RunFor(0.1);
  ASSERT_EQ(r.calls, 1);
  // The request went out after one frame, so the due time is 0.5 s plus that frame. One more frame
  // of slack covers rounding up to the next step.
  EXPECT_NEAR(r.at, 0.5 + 1.0 / 60, 1.0 / 60 + 1e-6);
  ASSERT_TRUE(r.ad);
  EXPECT_FALSE(r.error);
  EXPECT_TRUE(r.ad->CanShowAd());
  EXPECT_NE(r.ad->GetResponseInfo().ToString().find(bl::TestAdUnit::Interstitial), std::string::npos);

  // Zero latency still waits for the next frame.
  c.latency = 0;
  net->SetConfig(c);
  LoadResult quick;
  calledIn = bl::Time::FrameCount();
  LoadInterstitial(quick);
  EXPECT_EQ(quick.calls, 0);
  Step();
  EXPECT_EQ(quick.calls, 1);
  EXPECT_GT(quick.frame, calledIn);
}

TEST_F(AdNetworkTest, NoFillAndAnEmptyUnitIdFailWithTheirErrors) {
  bl::AdsConfig c;
  // The fill array is indexed by format, so this stops interstitials only.
  c.fill[static_cast<int>(bl::AdFormat::Interstitial)] = 0;
  Install(c);
  LoadResult noFill, noUnit;
  LoadInterstitial(noFill);
  LoadInterstitial(noUnit, "");
  RunFor(1);
  ASSERT_EQ(noFill.calls, 1);
  EXPECT_FALSE(noFill.ad);
  ASSERT_TRUE(noFill.error);
  EXPECT_NE(noFill.error->ToString().find("No fill."), std::string::npos);
  ASSERT_TRUE(noUnit.error);
  // Both requests were made with a fill chance of 0, so this message also shows that a bad unit id
  // is reported ahead of a missing fill.
  EXPECT_NE(noUnit.error->ToString().find("Invalid ad unit id."), std::string::npos);
}

TEST_F(AdNetworkTest, PartialFillReplaysWithTheSeed) {
  // Plays 40 loads in a fresh runtime and returns one character per load, '1' for served and '0'
  // for refused. The old runtime is reset first because assigning the new one directly would build
  // it while the old one still existed. Install then points `net` at the new network.
  auto run = [this](uint64_t seed) {
    rt.reset();
    rt = std::make_unique<bl::Runtime>();
    bl::Random::Seed(seed);
    bl::AdsConfig c;
    for (float& f : c.fill) f = 0.5f;
    Install(c);
    // Sized up front: the callbacks hold references to the elements, which growing the vector
    // would break.
    std::vector<LoadResult> results(40);
    for (auto& r : results) LoadInterstitial(r);
    RunFor(1);
    std::string served;
    for (auto& r : results) served += r.ad ? '1' : '0';
    return served;
  };
  std::string a = run(11), b = run(11), other = run(12);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, other);
  // With 40 draws at 0.5, a string of one character only would be a chance of 1 in 2^39, so both
  // must appear.
  EXPECT_NE(a.find('1'), std::string::npos);
  EXPECT_NE(a.find('0'), std::string::npos);
}

// Records the callbacks of a full-screen ad as a list of strings, so that order and repeats can be
// compared at once. The callbacks capture `this`, so the log must not move or die while the ad can
// still report. A payment of zero is logged as "paid 0" and would fail the comparisons with
// "paid".
struct ShowLog {
  std::vector<std::string> events;
  void Attach(bl::FullScreenAd& ad) {
    ad.OnAdFullScreenContentOpened = [this] { events.push_back("opened"); };
    ad.OnAdImpressionRecorded = [this] { events.push_back("impression"); };
    ad.OnAdPaid = [this](bl::AdValue v) { events.push_back(v.value > 0 ? "paid" : "paid 0"); };
    ad.OnAdClicked = [this] { events.push_back("clicked"); };
    ad.OnAdFullScreenContentClosed = [this] { events.push_back("closed"); };
    ad.OnAdFullScreenContentFailed = [this](bl::AdError e) { events.push_back("failed: " + e.message); };
  }
};

TEST_F(AdNetworkTest, FullScreenAdStaysUpForShowSecondsThenRewardsAndCloses) {
  bl::AdsConfig c;
  c.show = 1.5;
  Install(c);
  std::shared_ptr<bl::RewardedAd> ad;
  bl::RewardedAd::Load(bl::TestAdUnit::Rewarded, {}, [&](std::shared_ptr<bl::RewardedAd> a, auto) { ad = a; });
  RunFor(1);
  ASSERT_TRUE(ad);
  ShowLog log;
  log.Attach(*ad);
  std::vector<std::string> rewards;
  double shownAt = Now();
  ad->Show([&](bl::Reward r) {
    rewards.push_back(r.type);
    log.events.push_back("reward");
  });
  // The ad is used up by the call itself, before any frame has run or any event is logged.
  EXPECT_FALSE(ad->CanShowAd());
  Step();
  EXPECT_EQ(log.events, (std::vector<std::string>{"opened", "impression", "paid"}));
  ASSERT_TRUE(net->Screen().card);
  EXPECT_EQ(net->Screen().card->title, "Rewarded ad");
  // One frame of the 1.5 s has passed since Show.
  EXPECT_NEAR(net->Screen().card->secondsLeft, 1.5 - 1.0 / 60, 1e-6);
  EXPECT_FALSE(net->Screen().card->closable);
  net->PressAd();
  // Stops 0.1 s before the end of the ad, so the click is seen while the card is still up; the
  // next run goes 0.1 s past the end.
  RunUntil(shownAt + 1.4);
  EXPECT_EQ(log.events.back(), "clicked");
  RunUntil(shownAt + 1.6);
  // The reward has to come before the close, so a game that resumes on close already has it.
  EXPECT_EQ(log.events, (std::vector<std::string>{"opened", "impression", "paid", "clicked", "reward", "closed"}));
  EXPECT_FALSE(net->Screen().card);

  // A used ad cannot be shown again.
  ad->Show(nullptr);
  Step();
  EXPECT_EQ(log.events.back(), "failed: The ad has already been shown.");
}

TEST_F(AdNetworkTest, ShowFailsWhenToldToOrWhileAnotherAdIsUp) {
  bl::AdsConfig c;
  Install(c);
  std::vector<std::shared_ptr<bl::InterstitialAd>> ads;
  for (int i = 0; i < 2; ++i)
    bl::InterstitialAd::Load(bl::TestAdUnit::Interstitial, {},
                             [&](std::shared_ptr<bl::InterstitialAd> a, auto) { ads.push_back(a); });
  RunFor(1);
  ASSERT_EQ(ads.size(), 2u);
  ShowLog first, second;
  first.Attach(*ads[0]);
  second.Attach(*ads[1]);
  ads[0]->Show();
  // Called in the same frame as the first Show: the screen counts as taken at once, not from the
  // next step.
  ads[1]->Show();
  Step();
  EXPECT_EQ(second.events, (std::vector<std::string>{"failed: Another full-screen ad is already showing."}));
  // Long enough for the first ad to end by itself, which also shows that the refused one did not
  // disturb it.
  RunFor(3);
  EXPECT_EQ(first.events.back(), "closed");

  // `fail` affects showing, not loading: the app-open ad below still loads and only its Show
  // reports the error.
  c.fail = 1;
  net->SetConfig(c);
  std::shared_ptr<bl::AppOpenAd> open;
  bl::AppOpenAd::Load(bl::TestAdUnit::AppOpen, {}, [&](std::shared_ptr<bl::AppOpenAd> a, auto) { open = a; });
  RunFor(1);
  ASSERT_TRUE(open);
  ShowLog log;
  log.Attach(*open);
  open->Show();
  Step();
  EXPECT_EQ(log.events, (std::vector<std::string>{"failed: The ad failed to present."}));
  EXPECT_FALSE(net->Showing());
}

TEST_F(AdNetworkTest, InTheWindowTheCardWaitsForItsCloseButton) {
  bl::AdsConfig c;
  c.show = 1;
  Install(c);
  // Without auto-dismiss the card stays after its countdown until PressClose succeeds.
  net->SetAutoDismiss(false);
  std::shared_ptr<bl::InterstitialAd> ad;
  bl::InterstitialAd::Load(bl::TestAdUnit::Interstitial, {}, [&](auto a, auto) { ad = a; });
  RunFor(1);
  ShowLog log;
  log.Attach(*ad);
  ad->Show();
  RunFor(0.5);
  EXPECT_FALSE(net->PressClose()) << "not before the countdown is over";
  RunFor(2);
  ASSERT_TRUE(net->Screen().card);
  EXPECT_TRUE(net->Screen().card->closable);
  // By now 2.5 s have passed on a 1 s ad, and still no close has been logged.
  EXPECT_EQ(log.events.back(), "paid");
  EXPECT_TRUE(net->PressClose());
  Step();
  EXPECT_EQ(log.events.back(), "closed");
}

TEST_F(AdNetworkTest, FullScreenAdsSendTheAppToTheBackgroundWhenAsked) {
  bl::AdsConfig c;
  c.pauseApp = true;
  Install(c);
  std::shared_ptr<bl::InterstitialAd> ad;
  bl::InterstitialAd::Load(bl::TestAdUnit::Interstitial, {}, [&](auto a, auto) { ad = a; });
  RunFor(1);
  ad->Show();
  RunFor(3);
  EXPECT_EQ(Count("app", "event", "background"), 1);
  EXPECT_EQ(Count("app", "event", "foreground"), 1);
  // Compares trace times, so the app must come back in a later frame than it left.
  EXPECT_LT(Times("app", "event", "background")[0], Times("app", "event", "foreground")[0]);
}

TEST_F(AdNetworkTest, BannersShowOnceLoadedAtTheirPlacementsAndDestroyedOnesStaySilent) {
  Install();
  net->SetScreen(1280, 720, 2);  // 640x360 density-independent pixels
  auto topRight = bl::BannerView::Create("unit-a", bl::AdSize::Banner(), bl::AdPosition::TopRight);
  auto rect = bl::BannerView::Create("unit-b", bl::AdSize::MediumRectangle(), bl::AdPosition::BottomLeft);
  auto gone = bl::BannerView::Create("unit-c", bl::AdSize::Banner(), bl::AdPosition::Top);
  int loaded = 0, goneReports = 0;
  topRight->OnBannerAdLoaded = [&] { ++loaded; };
  rect->OnBannerAdLoaded = [&] { ++loaded; };
  gone->OnBannerAdLoaded = [&] { ++goneReports; };
  gone->OnBannerAdLoadFailed = [&](bl::AdError) { ++goneReports; };
  for (auto* v : {&topRight, &rect, &gone}) (*v)->LoadAd({});
  // Destroyed while its load is still pending; neither the loaded nor the failed callback may run
  // afterwards.
  gone->Destroy();
  EXPECT_TRUE(net->Screen().banners.empty());
  RunFor(1);
  EXPECT_EQ(loaded, 2);
  EXPECT_EQ(goneReports, 0);
  bl::AdScreen s = net->Screen();
  ASSERT_EQ(s.banners.size(), 2u);
  EXPECT_EQ(s.banners[0].label, "Ad 320x50 unit-a");
  // At density 2 the 320x50 banner covers 640x100 pixels. The origin is the bottom left corner, so
  // top right means x = 1280 - 640 = 640 and y = 720 - 100 = 620.
  EXPECT_FLOAT_EQ(s.banners[0].rect.x, 1280 - 640);
  EXPECT_FLOAT_EQ(s.banners[0].rect.y, 720 - 100);
  EXPECT_FLOAT_EQ(s.banners[0].rect.height, 100);
  EXPECT_FLOAT_EQ(s.banners[1].rect.x, 0);
  EXPECT_FLOAT_EQ(s.banners[1].rect.y, 0);
  EXPECT_FLOAT_EQ(s.banners[1].rect.width, 600);
  // Hiding and showing change the screen state at once, with no step and no second load.
  rect->Hide();
  EXPECT_EQ(net->Screen().banners.size(), 1u);
  rect->Show();
  EXPECT_EQ(net->Screen().banners.size(), 2u);
}

TEST_F(AdNetworkTest, AdaptiveAndSmartSizesFollowTheScreen) {
  Install();
  struct Case {
    float w, h;
    int adaptiveFull, adaptive500, smartHeight;
  };
  // In landscape 54 is 15% of 360, while 15% of 720 would be 108 and hits the cap of 90. The smart
  // height goes by screen height: 32, 50 and 90 for 360, 720 and 800.
  const Case cases[] = {
      {1280, 720, 90, 90, 50},  // landscape: a share of the height, capped at 90
      {800, 360, 54, 54, 32},
      {400, 800, 63, 78, 90},  // portrait: grows with the width
  };
  for (const Case& c : cases) {
    net->SetScreen(c.w, c.h, 1);
    EXPECT_EQ(bl::AdSize::FullWidth(), static_cast<int>(c.w));
    EXPECT_EQ(bl::AdSize::CurrentOrientationAnchoredAdaptive(bl::AdSize::FullWidth()).height, c.adaptiveFull)
        << c.w << "x" << c.h;
    // In the portrait case 500 is wider than the 400 screen, and the height still follows the
    // width asked for: 78 rather than 63.
    EXPECT_EQ(bl::AdSize::CurrentOrientationAnchoredAdaptive(500).height, c.adaptive500) << c.w << "x" << c.h;
    EXPECT_EQ(bl::AdSize::SmartBanner().height, c.smartHeight) << c.w << "x" << c.h;
    EXPECT_EQ(bl::AdSize::SmartBanner().width, static_cast<int>(c.w));
  }
}

TEST_F(AdNetworkTest, InitialisationCompletesOnceForEveryCaller) {
  bl::AdsConfig c;
  c.init = 0.3;
  Install(c);
  std::vector<double> done;
  bl::AdsSdk::Initialize([&](bl::InitializationStatus) { done.push_back(Now()); });
  RunFor(0.1);
  bl::AdsSdk::Initialize([&](bl::InitializationStatus) { done.push_back(Now()); });
  RunFor(0.5);
  ASSERT_EQ(done.size(), 2u);
  EXPECT_NEAR(done[0], 0.3, 1.0 / 60 + 1e-6);
  // The second caller joined at 0.1 s. A wait of its own would end near 0.4 s, outside this
  // tolerance.
  EXPECT_NEAR(done[1], 0.3, 1.0 / 60 + 1e-6);
  EXPECT_EQ(Count("ad_sdk", "op", "initialize"), 1);
  EXPECT_TRUE(bl::AdsSdk::Initialized());
}

TEST_F(AdNetworkTest, ConsentFormShowsOnlyWhenRequiredAndWaitsForAnAnswerInTheWindow) {
  bl::AdsConfig c;
  c.consentRequired = true;
  Install(c);
  net->SetAutoDismiss(false);
  std::vector<std::string> got;
  bl::ConsentInformation::Update({}, [&](std::optional<bl::FormError> e) {
    got.push_back(e ? e->message : "updated");
    bl::ConsentForm::LoadAndShowConsentFormIfRequired(
        [&](std::optional<bl::FormError> f) { got.push_back(f ? f->message : "dismissed"); });
  });
  RunFor(2);
  // Only the update has answered; the form's callback is held back while the dialog is open.
  EXPECT_EQ(got, (std::vector<std::string>{"updated"}));
  ASSERT_TRUE(net->Screen().consent);
  EXPECT_FALSE(bl::ConsentInformation::CanRequestAds());
  // Declining is an answer too: it closes the form and allows ad requests. The callback runs
  // inside this call, as no step follows before the check.
  net->AnswerConsent(false);
  EXPECT_EQ(got.back(), "dismissed");
  EXPECT_FALSE(net->Screen().consent);
  EXPECT_TRUE(bl::ConsentInformation::CanRequestAds());

  // Answered once: a second pass needs no form.
  bl::ConsentInformation::Update({}, [&](auto) {
    bl::ConsentForm::LoadAndShowConsentFormIfRequired([&](auto) { got.push_back("again"); });
  });
  RunFor(1);
  EXPECT_EQ(got.back(), "again");
  EXPECT_FALSE(net->Screen().consent);
}

TEST_F(AdNetworkTest, CallsWithoutANetworkWarnOnceAndNeverAnswer) {
  int answers = 0;
  bl::AdsSdk::Initialize([&](auto) { ++answers; });
  bl::InterstitialAd::Load("x", {}, [&](auto, auto) { ++answers; });
  RunFor(1);
  EXPECT_EQ(answers, 0);
  // Two different calls were made, yet the warning is logged a single time.
  EXPECT_EQ(bl::Log::Count("finds no ad network installed"), 1);
}

}  // namespace

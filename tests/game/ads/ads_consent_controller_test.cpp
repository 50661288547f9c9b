#include <gtest/gtest.h>

#include "tests/game/ads/ad_service_fixture.h"

namespace {

using bltest::AdServiceTest;

class AdsConsent : public AdServiceTest {};

TEST_F(AdsConsent, LogsTheFormStepAndAnyErrorInOrder) {
  struct Line {
    bl::LogLevel level;
    std::string text;
    // Lets EXPECT_EQ compare whole vectors, so an extra, missing or reordered line fails just as a
    // wrong text does.
    bool operator==(const Line&) const = default;
  };
  const std::string formError = "Consent form could not be loaded: the network did not answer.";
  const std::string updateError = "Consent information update failed: the network did not answer.";
  struct Case {
    const char* name;
    bool required;
    bl::ConsentFailure fail;
    std::vector<Line> expected;
  };
  // The Info line is expected even when no form is required. A form error comes after it, while a
  // failed update ends the pass before it is written.
  const Case cases[] = {
      {"no form needed", false, bl::ConsentFailure::None, {{bl::LogLevel::Info, "Consent form Required"}}},
      {"form answered", true, bl::ConsentFailure::None, {{bl::LogLevel::Info, "Consent form Required"}}},
      {"form dismissed with an error",
       true,
       bl::ConsentFailure::Form,
       {{bl::LogLevel::Info, "Consent form Required"}, {bl::LogLevel::Error, formError}}},
      {"update fails", true, bl::ConsentFailure::Update, {{bl::LogLevel::Error, updateError}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old runtime goes first, so nothing it writes while shutting down survives the two
    // clears, and it is gone before the next one is constructed.
    rt.reset();
    bl::Log::Clear();
    bl::Trace::Clear();
    rt = std::make_unique<bl::Runtime>();
    bl::AdsConfig config;
    config.consentRequired = c.required;
    config.consentFail = c.fail;
    Install(config);
    bl::GameObject::Create("Consent")->AddComponent<AdsConsentController>();
    RunFor(3);
    std::vector<Line> got;
    for (const auto& l : bl::Log::Lines()) got.push_back({l.level, l.text});
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(Count("ad_sdk", "op", "consent_update"), 1) << "one pass per start";
    // The bool compares as 0 or 1: only "form answered" expects the event, since a form that fails
    // leaves no consent_form line.
    EXPECT_EQ(Count("ad_sdk", "op", "consent_form"), c.required && c.fail == bl::ConsentFailure::None);
  }
}

TEST_F(AdsConsent, TheAnswerIsStillLoggedAfterItsSceneHasGone) {
  bl::AdsConfig config;
  config.consentRequired = true;
  Install(config);
  auto* o = bl::GameObject::Create("Consent");
  o->AddComponent<AdsConsentController>();
  // One frame lets the controller begin; its object is then destroyed, and the line has to come
  // from what is still pending.
  Step();
  bl::GameObject::Destroy(o);
  RunFor(3);
  EXPECT_EQ(bl::Log::Count("Consent form Required"), 1);
}

// ---- the service object ----

class AdManagerService : public AdServiceTest {};

TEST_F(AdManagerService, TheFirstCopyStaysTheInstanceAndEveryCopySurvivesLoads) {
  // Both scenes are built empty, so the AdManager objects found later can only come from the
  // Service() calls.
  rt->SetBuildList({{"First", [](bl::Scene&) {}}, {"Next", [](bl::Scene&) {}}});
  rt->LoadNow(0);
  AdManager* first = Service();
  // The network from the first call is still there, so both copies talk to the same one.
  AdManager* second = Service();
  EXPECT_EQ(AdManager::instance, first);
  bl::Scenes::Load("Next");
  RunFor(0.1);
  EXPECT_EQ(bl::Scenes::ActiveName(), "Next");
  EXPECT_EQ(bl::GameObject::FindAny("AdManager"), first->gameObject);
  // Two persistent roots show that the second copy outlived the load too, although FindAny returns
  // the first.
  EXPECT_EQ(bl::Scenes::Persistent().Roots().size(), 2u);
  EXPECT_EQ(AdManager::instance, first);
  EXPECT_EQ(bl::Log::Count("startInit"), 2) << "each copy initialises; the SDK starts once";
  EXPECT_EQ(Count("ad_sdk", "op", "initialize"), 1);
  (void)second;
}

TEST_F(AdManagerService, EveryPublicOperationWritesItsNameToTheTrace) {
  // The flag is set through the callback because Service() runs it inside the batch, before
  // start-up proceeds.
  AdManager* ads = Service([](AdManager& a) { a.wantToShowVideoAd = true; });
  bl::Trace::Clear();
  struct Op {
    const char* name;
    std::function<void()> call;
  };
  // Null banners and a made-up view are enough here: only the trace line is checked, not what the
  // operation achieves.
  const Op ops[] = {
      {"InitAds", [&] { ads->InitAds(); }},
      {"OnInitializationComp", [&] { ads->OnInitializationComp(); }},
      {"CheckForAdIds", [&] { ads->CheckForAdIds(); }},
      {"CreateAdRequest", [&] { ads->CreateAdRequest(); }},
      {"ShowBanner", [&] { ads->ShowBanner(nullptr, bl::AdSize::Banner(), bl::AdPosition::Top); }},
      {"ShowBannerCollapsible", [&] { ads->ShowBannerCollapsible(nullptr, bl::AdSize::Banner(), bl::AdPosition::Top); }},
      {"ListenToAdEvents", [&] { ads->ListenToAdEvents(bl::BannerView::Create("x", {}, bl::AdPosition::Top)); }},
      {"ChangeBannerBools", [&] { ads->ChangeBannerBools(nullptr, true); }},
      {"HideBanner", [&] { ads->HideBanner(nullptr); }},
      {"ShowBannerTopLeft", [&] { ads->ShowBannerTopLeft(); }},
      {"ShowBannerTopRight", [&] { ads->ShowBannerTopRight(); }},
      {"ShowRectangleBannerBottomLeft", [&] { ads->ShowRectangleBannerBottomLeft(); }},
      {"ShowAdpativeBannerTop", [&] { ads->ShowAdpativeBannerTop(); }},
      {"ShowAdpativeBannerTopCustomWidth", [&] { ads->ShowAdpativeBannerTopCustomWidth(); }},
      {"ShowSmartBannerTop", [&] { ads->ShowSmartBannerTop(); }},
      {"HideTopLeftBanner", [&] { ads->HideTopLeftBanner(); }},
      {"HideTopRightBanner", [&] { ads->HideTopRightBanner(); }},
      {"HideBottomLeftBanner", [&] { ads->HideBottomLeftBanner(); }},
      {"HideTopBanner", [&] { ads->HideTopBanner(); }},
      {"HideAllBanners", [&] { ads->HideAllBanners(); }},
      {"LoadInterstitialAd", [&] { ads->LoadInterstitialAd(); }},
      {"ShowInterstitialAd", [&] { ads->ShowInterstitialAd(); }},
      {"RegisterReloadHandler", [&] { ads->RegisterReloadHandler(std::make_shared<bl::InterstitialAd>(bl::ResponseInfo{})); }},
      {"adClosed", [&] { ads->adClosed(); }},
      {"LoadRewardedAd", [&] { ads->LoadRewardedAd(); }},
      {"ShowRewardedVideoAd", [&] { ads->ShowRewardedVideoAd(); }},
      {"LoadRewardedInterstitialAd", [&] { ads->LoadRewardedInterstitialAd(); }},
      {"ShowRewardedInterstitialAd", [&] { ads->ShowRewardedInterstitialAd(); }},
      {"Show_RewardedVideoAd_RewardedIntersitialAd", [&] { ads->Show_RewardedVideoAd_RewardedIntersitialAd(); }},
      {"LoadAppOpenAd", [&] { ads->LoadAppOpenAd(); }},
      {"showAppOpenAdNow", [&] { ads->showAppOpenAdNow(); }},
      {"DelayInAppOpen", [&] { ads->DelayInAppOpen(); }},
      {"IsAdAvailable", [&] { ads->IsAdAvailable(); }},
      {"gotReward", [&] { ads->gotReward(); }},
      {"rewardGarented", [&] { ads->rewardGarented(); }},
      {"failToLoadAd", [&] { ads->failToLoadAd(); }},
  };
  for (const Op& op : ops) {
    // Counted anew before each call, because all operations share one service and an earlier one
    // may have written this name already. No frame runs in between, so the line must be written
    // during the call itself, and exactly once.
    int before = Count("ad", "op", op.name);
    op.call();
    EXPECT_EQ(Count("ad", "op", op.name), before + 1) << op.name;
  }
}

}  // namespace

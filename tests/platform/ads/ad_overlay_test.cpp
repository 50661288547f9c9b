/*
 * Checks the game objects that draw the ad network's state: banners, the full-screen card and the
 * consent dialog. Each test changes the network through the public ad calls, steps the runtime so
 * the overlay catches up, then finds parts by path and reads their text, corners and active flags.
 * Taps go through the real UI at a part's centre, so they also prove what lies on top. Parts that
 * are no longer needed are switched off rather than destroyed.
 */
#include <gtest/gtest.h>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ads.h"
#include "tests/support/ui_fixture.h"

namespace {

class AdOverlayTest : public bltest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    bl::Random::Seed(3);
    bl::AdsConfig c;
    // Applies to every test here; the banner and card tests load their ads without ever answering
    // the form.
    c.consentRequired = true;
    net = &rt->AddModule<bl::AdNetwork>(c);
  }
  static bl::GameObject* Part(const std::string& path) { return bl::GameObject::FindAny("AdOverlay/" + path); }
  static std::string TextOf(const std::string& path) {
    bl::GameObject* o = Part(path);
    auto* t = o ? o->GetComponentInChildren<bl::Text>(true) : nullptr;
    return t ? t->text : "<none>";
  }
  void TapOn(const std::string& path) {
    bl::Vector2 centre;
    ASSERT_TRUE(bl::Ui::ScreenCenter(bl::UiRect::Of(Part(path)), centre)) << path;
    Tap(centre);
    Step();
  }
  std::shared_ptr<bl::InterstitialAd> LoadedInterstitial() {
    std::shared_ptr<bl::InterstitialAd> ad;
    bl::InterstitialAd::Load(bl::TestAdUnit::Interstitial, {}, [&](auto a, auto) { ad = a; });
    RunFor(1);
    return ad;
  }
  bl::AdNetwork* net = nullptr;
};

TEST_F(AdOverlayTest, BannersAreLabelledRectanglesOfTheirSizesAtTheirPlacements) {
  auto right = bl::BannerView::Create("unit-r", bl::AdSize::Banner(), bl::AdPosition::TopRight);
  auto rect = bl::BannerView::Create("unit-m", bl::AdSize::MediumRectangle(), bl::AdPosition::BottomLeft);
  right->LoadAd({});
  rect->LoadAd({});
  RunFor(1);
  struct Case {
    const char* path;
    float left, bottom, right, top;
    const char* label;
  };
  // Left, bottom, right, top in pixels. The first banner is 320x50 on a 1280x720 screen, so it
  // starts at 1280 - 320 = 960 and 720 - 50 = 670.
  const Case cases[] = {
      {"AdBanner_0", 960, 670, 1280, 720, "Ad 320x50 unit-r"},
      {"AdBanner_1", 0, 0, 300, 250, "Ad 300x250 unit-m"},
  };
  for (const Case& c : cases) {
    bl::GameObject* o = Part(c.path);
    ASSERT_TRUE(o && o->ActiveInHierarchy()) << c.path;
    bl::Vector3 corners[4];
    bl::UiRect::Of(o)->GetWorldCorners(corners);
    // Corner 0 is the bottom left and corner 2 the top right.
    EXPECT_NEAR(corners[0].x, c.left, 1e-3);
    EXPECT_NEAR(corners[0].y, c.bottom, 1e-3);
    EXPECT_NEAR(corners[2].x, c.right, 1e-3);
    EXPECT_NEAR(corners[2].y, c.top, 1e-3);
    EXPECT_EQ(TextOf(c.path), c.label);
  }
  // The point lies inside the top right banner, yet the ray hits nothing.
  EXPECT_FALSE(Ui().Raycast({1000, 700})) << "banners never cover the game's buttons";
  right->Hide();
  Step();
  // Banner objects are slots, not fixed to one ad: the remaining banner moves up to slot 0 and
  // slot 1 is switched off.
  EXPECT_EQ(TextOf("AdBanner_0"), "Ad 300x250 unit-m");
  EXPECT_FALSE(Part("AdBanner_1")->ActiveSelf());
}

TEST_F(AdOverlayTest, TheCardCountsDownAndItsCloseButtonWorksOnceTheAdIsOver) {
  net->SetAutoDismiss(false);
  auto ad = LoadedInterstitial();
  int clicked = 0, closed = 0;
  ad->OnAdClicked = [&] { ++clicked; };
  ad->OnAdFullScreenContentClosed = [&] { ++closed; };
  ad->Show();
  Step();
  ASSERT_TRUE(Part("AdCard")->ActiveInHierarchy());
  EXPECT_EQ(TextOf("AdCard/AdFormat"), "Interstitial ad");
  EXPECT_EQ(TextOf("AdCard/AdCountdown"), "Ad ends in 2");
  EXPECT_EQ(Ui().Raycast({640, 360})->gameObject, Part("AdCard")) << "the card takes every tap";
  TapOn("AdCard/AdClose");
  TapOn("AdCard/AdFormat");
  EXPECT_TRUE(net->Showing()) << "the close button waits for the countdown";
  Step();
  // Two taps landed during the countdown, but just one counts as a click on the ad.
  EXPECT_EQ(clicked, 1);
  RunFor(2.5);
  EXPECT_TRUE(net->Showing());
  EXPECT_EQ(TextOf("AdCard/AdClose"), "Close");
  EXPECT_EQ(TextOf("AdCard/AdCountdown"), "Ad finished");
  TapOn("AdCard/AdClose");
  Step();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Part("AdCard")->ActiveSelf());
}

TEST_F(AdOverlayTest, TheConsentDialogWaitsForAnAnswerInTheWindow) {
  net->SetAutoDismiss(false);
  // Starts out holding an error, so an empty value at the end proves that the callback ran and
  // reported none.
  std::optional<bl::FormError> result{bl::FormError{1, "not dismissed"}};
  bl::ConsentInformation::Update({}, [&](auto) {
    bl::ConsentForm::LoadAndShowConsentFormIfRequired([&](std::optional<bl::FormError> e) { result = e; });
  });
  RunFor(2);
  ASSERT_TRUE(Part("ConsentDialog")->ActiveInHierarchy());
  EXPECT_EQ(TextOf("ConsentDialog/Box/Title"), "Your privacy");
  TapOn("ConsentDialog/Box/ConsentDecline");
  EXPECT_FALSE(result);
  EXPECT_FALSE(Part("ConsentDialog")->ActiveSelf());
}

TEST_F(AdOverlayTest, HeadlessTheCardClosesByItselfAndTheOverlaySurvivesLoads) {
  rt->SetBuildList({{"A", [](bl::Scene&) {}}, {"B", [](bl::Scene&) {}}});
  rt->LoadNow(0);
  ASSERT_TRUE(net->AutoDismiss());
  auto ad = LoadedInterstitial();
  ad->Show();
  Step();
  EXPECT_TRUE(Part("AdCard")->ActiveInHierarchy());
  // Changes scene while the card is up; the overlay must outlive scene A and still take the card
  // down when the ad ends.
  bl::Scenes::Load("B");
  RunFor(2.5);
  EXPECT_FALSE(net->Showing());
  ASSERT_TRUE(Part("AdCard"));
  EXPECT_FALSE(Part("AdCard")->ActiveSelf());
}

}  // namespace

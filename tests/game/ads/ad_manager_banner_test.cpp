/*
 * Drives the ad manager's banner placements against a simulated ad network and checks which unit
 * id each request uses, where the banner sits and what the loaded and showing flags say. A show
 * call creates a view at once, but its load finishes only after simulated time has passed, so the
 * tests read ids straight away and flags after RunFor. All placements draw ids from one list
 * through one cursor. Hiding keeps a loaded view for the next show, while showing again before the
 * load is done replaces it.
 */
#include <gtest/gtest.h>

#include "tests/game/ads/ad_service_fixture.h"

namespace {

using bltest::AdServiceTest;

class AdManagerBanners : public AdServiceTest {};

TEST_F(AdManagerBanners, RotationTakesTheIdsInTurnWithTheTestIdForGaps) {
  const std::string test = bl::TestAdUnit::Banner;
  struct Case {
    const char* name;
    std::vector<std::string> ids;
    bool showTestAds;
    std::vector<std::string> expected;  // units of four successive requests
    // The cursor moves once per request and wraps: with three ids, four requests use 0, 1, 2 and 0
    // and leave it at 1. The empty entry still takes its turn. With an empty list or test ads it
    // stays at 0, and with one id it wraps back to 0 each time.
    int cursorAfter;
  };
  const Case cases[] = {
      {"second entry empty", {"a", "", "c"}, false, {"a", test, "c", "a"}, 1},
      {"empty list", {}, false, {test, test, test, test}, 0},
      {"test ads", {"a", "b"}, true, {test, test, test, test}, 0},
      {"single entry", {"only"}, false, {"only", "only", "only", "only"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdManager* ads = Service([&](AdManager& a) {
      a.bannerIds = c.ids;
      a.ShowTestAds = c.showTestAds;
    });
    std::vector<std::string> units;
    // Requests from different placements share the cursor.
    ads->ShowBannerTopLeft();
    units.push_back(ads->bannerViewTopLeft->UnitId());
    ads->ShowBannerTopRight();
    units.push_back(ads->bannerViewTopRight->UnitId());
    ads->ShowRectangleBannerBottomLeft();
    units.push_back(ads->bannerViewRectangleBottomLeft->UnitId());
    ads->ShowSmartBannerTop();
    units.push_back(ads->bannerViewSmartTop->UnitId());
    EXPECT_EQ(units, c.expected);
    EXPECT_EQ(ads->bannerInc, c.cursorAfter);
    EXPECT_EQ(ads->bannerIds, c.ids) << "start-up leaves a list without an empty first entry alone";
    // The manager is destroyed, a frame passes and the static state is reset, so that the next
    // case starts with a fresh manager and a cursor at 0.
    bl::GameObject::Destroy(ads->gameObject);
    Step();
    AdManager::ResetStatics();
  }
}

// Start-up rewrites only the first entry in the stored list. Gaps further on stay empty there and
// get the test id when a request reaches them. The callback given to Service runs before start-up,
// or the replacement would not see these ids.
TEST_F(AdManagerBanners, AnEmptyFirstIdBecomesTheTestIdAtStartUp) {
  AdManager* ads = Service([](AdManager& a) { a.bannerIds = {"", "b"}; });
  EXPECT_EQ(ads->bannerIds, (std::vector<std::string>{bl::TestAdUnit::Banner, "b"}));
}

TEST_F(AdManagerBanners, EachPlacementHasItsSizeAndPosition) {
  AdManager* ads = Service();
  // The screen is set before the banners are requested, since the adaptive and smart ones take
  // their width of 1280 from it. The custom-width one stays at 500.
  net->SetScreen(1280, 720, 1);
  ads->ShowBannerTopLeft();
  ads->ShowBannerTopRight();
  ads->ShowRectangleBannerBottomLeft();
  ads->ShowAdpativeBannerTop();
  ads->ShowAdpativeBannerTopCustomWidth();
  ads->ShowSmartBannerTop();
  struct Case {
    // This refers to the manager's own pointer and does not share ownership, so the table must not
    // outlive the manager.
    const std::shared_ptr<bl::BannerView>& view;
    int width, height;
    bl::AdPosition position;
  };
  const Case cases[] = {
      {ads->bannerViewTopLeft, 320, 50, bl::AdPosition::TopLeft},
      {ads->bannerViewTopRight, 320, 50, bl::AdPosition::TopRight},
      {ads->bannerViewRectangleBottomLeft, 300, 250, bl::AdPosition::BottomLeft},
      {ads->bannerViewFullAdaptiveTop, 1280, 90, bl::AdPosition::Top},
      {ads->bannerViewCustomWidthAdaptiveTop, 500, 90, bl::AdPosition::Top},
      {ads->bannerViewSmartTop, 1280, 50, bl::AdPosition::Top},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.view);
    EXPECT_EQ(c.view->Size().width, c.width);
    EXPECT_EQ(c.view->Size().height, c.height);
    EXPECT_EQ(c.view->Position(), c.position);
  }
  // The views exist at once, but the flags and the banners on screen depend on the loads, which
  // finish within this second.
  RunFor(1);
  EXPECT_TRUE(ads->bannerViewTopLeftLoaded && ads->bannerViewTopLeftShowing);
  EXPECT_TRUE(ads->bannerViewSmartTopLoaded && ads->bannerViewSmartTopShowing);
  EXPECT_EQ(net->Screen().banners.size(), 6u);
}

TEST_F(AdManagerBanners, SecondShowBeforeTheFirstLoadsReplacesTheViewAndTheLateReportChangesNothing) {
  AdManager* ads = Service([](AdManager& a) { a.bannerIds = {"first", "second"}; });
  ads->ShowRectangleBannerBottomLeft();
  // This copy keeps the first view alive after the manager has dropped it, so that its callbacks
  // can still be called by hand below.
  std::shared_ptr<bl::BannerView> first = ads->bannerViewRectangleBottomLeft;
  // The first load is still under way after 0.2 seconds. Had it finished, the second show would
  // reuse the view instead of replacing it.
  RunFor(0.2);
  ads->ShowRectangleBannerBottomLeft();
  std::shared_ptr<bl::BannerView> second = ads->bannerViewRectangleBottomLeft;
  ASSERT_NE(first, second);
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_EQ(second->UnitId(), "second");

  // The old view's report arrives late: it is no placement's view any more.
  first->OnBannerAdLoaded();
  EXPECT_FALSE(ads->bannerViewRectangleBottomLeftLoaded);
  EXPECT_FALSE(ads->bannerViewRectangleBottomLeftShowing);

  RunFor(1);
  EXPECT_TRUE(ads->bannerViewRectangleBottomLeftLoaded);
  EXPECT_TRUE(ads->bannerViewRectangleBottomLeftShowing);
  first->OnBannerAdLoadFailed(bl::AdError{});
  EXPECT_TRUE(ads->bannerViewRectangleBottomLeftLoaded) << "a late failure of the old view changes nothing either";
}

// Hiding clears the showing flag but keeps the view and its loaded flag. The next show sees a
// loaded view and puts it back, which is why the load count and the number of ShowBanner
// operations both stay at 1.
TEST_F(AdManagerBanners, HideThenShowReShowsTheSameBannerWithoutANewRequest) {
  AdManager* ads = Service();
  ads->ShowRectangleBannerBottomLeft();
  RunFor(1);
  std::shared_ptr<bl::BannerView> view = ads->bannerViewRectangleBottomLeft;
  ads->HideBottomLeftBanner();
  EXPECT_TRUE(ads->bannerViewRectangleBottomLeftLoaded);
  EXPECT_FALSE(ads->bannerViewRectangleBottomLeftShowing);
  EXPECT_TRUE(net->Screen().banners.empty());
  ads->ShowRectangleBannerBottomLeft();
  EXPECT_EQ(ads->bannerViewRectangleBottomLeft, view);
  EXPECT_EQ(view->LoadCount(), 1);
  EXPECT_TRUE(ads->bannerViewRectangleBottomLeftShowing);
  EXPECT_EQ(net->Screen().banners.size(), 1u);
  EXPECT_EQ(Count("ad", "op", "ShowBanner"), 1);

  // A placement that never had a view: only its showing flag is cleared.
  ads->bannerViewTopRightShowing = true;
  // The flag was set by hand because no show call came first. Hiding must cope with the null view
  // and must not create one.
  ads->HideTopRightBanner();
  EXPECT_FALSE(ads->bannerViewTopRightShowing);
  EXPECT_FALSE(ads->bannerViewTopRight);
}

TEST_F(AdManagerBanners, AFailedLoadClearsTheFlagsAndTheNextShowRequestsTheNextId) {
  // The id "a" is used up by the request even though its load fails, so the cursor already points
  // at "b" for the next show.
  AdManager* ads = Service([](AdManager& a) { a.bannerIds = {"a", "b"}; }, NoFill(bl::AdFormat::Banner));
  ads->ShowBannerTopLeft();
  RunFor(1);
  EXPECT_FALSE(ads->bannerViewTopLeftLoaded);
  EXPECT_FALSE(ads->bannerViewTopLeftShowing);
  EXPECT_EQ(LogIndex("banner"), -1) << "banner failures are silent";
  // A default configuration replaces the no-fill one, so from here on banner loads succeed.
  bl::AdsConfig served;
  net->SetConfig(served);
  ads->ShowBannerTopLeft();
  EXPECT_EQ(ads->bannerViewTopLeft->UnitId(), "b");
  RunFor(1);
  EXPECT_TRUE(ads->bannerViewTopLeftLoaded);
}

TEST_F(AdManagerBanners, CollapsibleExtraFollowsTopAndBottomOnly) {
  AdManager* ads = Service();
  struct Case {
    bl::AdPosition position;
    const char* extra;
  };
  const Case cases[] = {{bl::AdPosition::Top, "top"}, {bl::AdPosition::Bottom, "bottom"}, {bl::AdPosition::TopLeft, ""}};
  for (const Case& c : cases) {
    auto view = ads->ShowBannerCollapsible(nullptr, bl::AdSize::Banner(), c.position);
    auto it = view->LastRequest().extras.find("collapsible");
    // An empty string in the table marks a position whose request must carry no extras at all, not
    // merely no collapsible one.
    if (*c.extra) {
      ASSERT_NE(it, view->LastRequest().extras.end());
      EXPECT_EQ(it->second, c.extra);
    } else {
      EXPECT_TRUE(view->LastRequest().extras.empty());
    }
  }
}

TEST_F(AdManagerBanners, HideAllHidesEveryPlacementInOrder) {
  AdManager* ads = Service();
  ads->ShowBannerTopLeft();
  ads->ShowBannerTopRight();
  ads->ShowRectangleBannerBottomLeft();
  ads->ShowAdpativeBannerTop();
  RunFor(1);
  EXPECT_EQ(net->Screen().banners.size(), 4u);
  // Clearing the trace drops the lines of the show calls, so what is captured below comes from
  // hiding alone.
  bl::Trace::Clear();
  ads->HideAllBanners();
  EXPECT_TRUE(net->Screen().banners.empty());
  EXPECT_FALSE(ads->bannerViewTopLeftShowing || ads->bannerViewTopRightShowing ||
               ads->bannerViewRectangleBottomLeftShowing || ads->bannerViewFullAdaptiveTopShowing);
  std::vector<std::string> hides;
  for (const auto& line : bl::Trace::Captured()) {
    auto j = nlohmann::json::parse(line);
    std::string op = j.value("op", "");
    // rfind with position 0 tests for a prefix. The HideBanner lines are left out, so only the
    // overall call and one line per placement remain.
    if (op.rfind("Hide", 0) == 0 && op != "HideBanner") hides.push_back(op);
  }
  // The order is the manager's own, not that of the show calls: the adaptive top banner was shown
  // last here and is hidden first.
  EXPECT_EQ(hides, (std::vector<std::string>{"HideAllBanners", "HideTopBanner", "HideBottomLeftBanner",
                                             "HideTopLeftBanner", "HideTopRightBanner"}));
}

}  // namespace

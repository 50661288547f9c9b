// AdManager: the game's one ad service. The first copy registers itself as
// `instance`, every copy survives scene loads, and the SDK is initialised
// once; scenes then call its public operations at fixed points of the flow.
//
// Banners: six placements, each with its view, a loaded and a showing flag;
// a placement requests a banner on its first show (and after a failed
// load), re-shows a loaded one without a new request, and all placements
// share one rotation cursor into `bannerIds`.
// Full-screen formats: interstitial, rewarded, rewarded interstitial and
// app-open. A show request saves the time scale, may freeze the game for
// 2 real seconds first, and the saved value comes back when the ad closes,
// fails or was not there. The app-open ad follows a return from the
// background by 0.15 s, unless a full-screen ad's handler got there first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "platform/ads/ads.h"

class AdManager : public bl::Component {
 public:
  static AdManager* instance;
  // Tests: forget the registered service.
  static void ResetStatics();

  // Settings (scene data).
  bool ShowTestAds = false;
  bool showLoadingAdsPanel = false;
  bool stopShowingAds = false;
  std::string interstitialAdID;
  std::vector<std::string> bannerIds;
  std::string RewardeInterstitialAdID;
  bool wantToShowRewardedInterstitialAd = false;
  std::string rewardedVideoID;
  bool wantToShowVideoAd = false;
  std::string appOpenAdID;
  bool showAppOpenAd = false;

  // Banner placements.
  std::shared_ptr<bl::BannerView> bannerViewTopLeft;
  std::shared_ptr<bl::BannerView> bannerViewTopRight;
  std::shared_ptr<bl::BannerView> bannerViewRectangleBottomLeft;
  std::shared_ptr<bl::BannerView> bannerViewFullAdaptiveTop;
  std::shared_ptr<bl::BannerView> bannerViewCustomWidthAdaptiveTop;
  std::shared_ptr<bl::BannerView> bannerViewSmartTop;
  bool bannerViewTopLeftLoaded = false, bannerViewTopLeftShowing = false;
  bool bannerViewTopRightLoaded = false, bannerViewTopRightShowing = false;
  bool bannerViewRectangleBottomLeftLoaded = false, bannerViewRectangleBottomLeftShowing = false;
  bool bannerViewFullAdaptiveTopLoaded = false, bannerViewFullAdaptiveTopShowing = false;
  bool bannerViewCustomWidthAdaptiveTopLoaded = false, bannerViewCustomWidthAdaptiveTopShowing = false;
  bool bannerViewSmartTopLoaded = false, bannerViewSmartTopShowing = false;
  int bannerInc = 0;

  // Full-screen state.
  std::shared_ptr<bl::InterstitialAd> _interstitialAd;
  bool isLoadingIntersitialAd = false;
  float currentTimeScale = 0;
  bool wentToBackground = false;
  std::shared_ptr<bl::RewardedAd> _rewardedAd;
  std::shared_ptr<bl::RewardedInterstitialAd> _rewardedInterstitialAd;
  bool isLoadingRewardedINtersitialAd = false;
  bool isLoadedRewardedIntersitialAd = false;
  int retryAttemptRewarded = 0;
  std::shared_ptr<bl::AppOpenAd> appOpenAd;

  // Start-up and identifiers.
  void InitAds();
  void OnInitializationComp();
  void CheckForAdIds();
  bl::AdRequest CreateAdRequest();

  // Banners.
  std::shared_ptr<bl::BannerView> ShowBanner(std::shared_ptr<bl::BannerView> old, bl::AdSize size,
                                             bl::AdPosition position);
  std::shared_ptr<bl::BannerView> ShowBannerCollapsible(std::shared_ptr<bl::BannerView> old, bl::AdSize size,
                                                        bl::AdPosition position);
  void ListenToAdEvents(const std::shared_ptr<bl::BannerView>& view);
  void ChangeBannerBools(const bl::BannerView* view, bool state);
  void HideBanner(const std::shared_ptr<bl::BannerView>& view);
  void ShowBannerTopLeft();
  void ShowBannerTopRight();
  void ShowRectangleBannerBottomLeft();
  void ShowAdpativeBannerTop();
  void ShowAdpativeBannerTopCustomWidth();
  void ShowSmartBannerTop();
  void HideTopLeftBanner();
  void HideTopRightBanner();
  void HideBottomLeftBanner();
  void HideTopBanner();
  void HideAllBanners();

  // Interstitial.
  void LoadInterstitialAd();
  void ShowInterstitialAd();
  void RegisterReloadHandler(const std::shared_ptr<bl::InterstitialAd>& ad);
  void adClosed();

  // Rewarded, rewarded interstitial, app-open.
  void LoadRewardedAd();
  void ShowRewardedVideoAd();
  void LoadRewardedInterstitialAd();
  void ShowRewardedInterstitialAd();
  void Show_RewardedVideoAd_RewardedIntersitialAd();
  void LoadAppOpenAd();
  void showAppOpenAdNow();
  void DelayInAppOpen();
  bool IsAdAvailable();
  void gotReward();
  void rewardGarented();
  void failToLoadAd();

  void OnCreate() override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;

 private:
  bl::Routine SaveAndFreeze();
  void RestoreTimeScale();
  bl::Routine showInstersitialAd();
  bl::Routine showVideoAd();
  bl::Routine rewardedIntersitial();
  std::shared_ptr<bl::BannerView> RequestBanner(std::shared_ptr<bl::BannerView> old, bl::AdSize size,
                                                bl::AdPosition position, const bl::AdRequest& request);
  void ShowPlacement(std::shared_ptr<bl::BannerView>& view, bool& loaded, bool& showing, bl::AdSize size,
                     bl::AdPosition position);
  void HidePlacement(const std::shared_ptr<bl::BannerView>& view, bool& showing);
  std::string NextBannerId();
  void ResolveId(std::string& setting, const char* testId) const;
  void RegisterRewardedHandlers(const std::shared_ptr<bl::RewardedAd>& ad);
  void RegisterRewardedInterstitialHandlers(const std::shared_ptr<bl::RewardedInterstitialAd>& ad);
  // Wraps an SDK callback so it does nothing once this service is gone.
  template <class F>
  auto WhileAlive(F fn);
  static void TraceOp(const char* op);
  bool frozeTimeScale_ = false;  // the service set the time scale to 0 and has not restored it
};

template <class F>
auto AdManager::WhileAlive(F fn) {
  return [self = bl::Ref<AdManager>(this), fn = std::move(fn)](auto&&... args) {
    if (self) fn(std::forward<decltype(args)>(args)...);
  };
}

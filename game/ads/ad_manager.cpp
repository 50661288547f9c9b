// The service itself, its start-up, banners and the interstitial.
#include "game/ads/ad_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"

// Runs the ad service from SDK start-up through banners and the interstitial. InitAds waits for
// the SDK before OnInitializationComp starts the loads. The placement calls go through
// ShowPlacement, which requests a view or re-shows a loaded one, and load events find their
// placement again by pointer in ChangeBannerBools. A full-screen show saves the time scale in
// SaveAndFreeze, and RestoreTimeScale puts it back on close, on failure or when no ad is ready.
// SDK callbacks are wrapped in WhileAlive, so a late one does nothing once the service is gone.
AdManager* AdManager::instance = nullptr;

void AdManager::ResetStatics() { instance = nullptr; }

void AdManager::TraceOp(const char* op) { bl::Trace::Emit("ad", {{"op", op}}); }

void AdManager::OnCreate() {
  if (!instance) instance = this;
  // Only root objects can be kept; the service is meant to sit on one.
  if (!gameObject->transform.Parent()) {
    bl::GameObject::KeepAcrossLoads(gameObject);
  } else {
    bl::Log::Warning("AdManager on " + gameObject->Path() + " is not on a root object and goes with its scene");
  }
  InitAds();
}

void AdManager::OnDestroy() {
  // A later copy that is destroyed must not clear the registration of the first one.
  if (instance == this) instance = nullptr;
}

void AdManager::InitAds() {
  TraceOp("InitAds");
  bl::AdsSdk::Initialize(WhileAlive([this](bl::InitializationStatus) {
    bl::Log::Info("startInit");
    OnInitializationComp();
  }));
}

void AdManager::OnInitializationComp() {
  TraceOp("OnInitializationComp");
  CheckForAdIds();
  LoadInterstitialAd();
  LoadAppOpenAd();
  LoadRewardedInterstitialAd();
  LoadRewardedAd();
}

// Fills only an empty first entry. An empty list stays empty, and NextBannerId falls back to the
// test id for it and for later blank entries.
void AdManager::CheckForAdIds() {
  TraceOp("CheckForAdIds");
  if (!bannerIds.empty() && bannerIds[0].empty()) bannerIds[0] = bl::TestAdUnit::Banner;
}

bl::AdRequest AdManager::CreateAdRequest() {
  TraceOp("CreateAdRequest");
  return bl::AdRequest{};
}

// The chosen id is written back into the setting, so the test id replaces a configured one while
// ShowTestAds is on.
void AdManager::ResolveId(std::string& setting, const char* testId) const {
  if (setting.empty() || ShowTestAds) setting = testId;
}

// ---- banners ----

std::string AdManager::NextBannerId() {
  // With ids "a", "", "c" and the cursor at 0, successive calls give "a", the test id, "c", then
  // "a" again. A blank entry still uses up its turn. In test mode the cursor does not advance.
  int n = static_cast<int>(bannerIds.size());
  if (bannerInc < 0) bannerInc = 0;  // a cursor set below the list start reads from its start
  std::string id = bl::TestAdUnit::Banner;
  if (!ShowTestAds) {
    if (bannerInc < n && !bannerIds[bannerInc].empty()) id = bannerIds[bannerInc];
    ++bannerInc;
  }
  // An empty list also ends here: the cursor has just moved from 0 to 1, and 1 >= 0 resets it
  // before the next call.
  if (bannerInc >= n) bannerInc = 0;
  return id;
}

// Destroys the old view before creating its replacement. The caller has to store the returned view
// in its placement, since ChangeBannerBools matches load events against the stored pointers.
std::shared_ptr<bl::BannerView> AdManager::RequestBanner(std::shared_ptr<bl::BannerView> old, bl::AdSize size,
                                                         bl::AdPosition position, const bl::AdRequest& request) {
  if (old) old->Destroy();
  auto view = bl::BannerView::Create(NextBannerId(), size, position);
  view->LoadAd(request);
  ListenToAdEvents(view);
  return view;
}

std::shared_ptr<bl::BannerView> AdManager::ShowBanner(std::shared_ptr<bl::BannerView> old, bl::AdSize size,
                                                      bl::AdPosition position) {
  TraceOp("ShowBanner");
  return RequestBanner(std::move(old), size, position, CreateAdRequest());
}

std::shared_ptr<bl::BannerView> AdManager::ShowBannerCollapsible(std::shared_ptr<bl::BannerView> old,
                                                                 bl::AdSize size, bl::AdPosition position) {
  TraceOp("ShowBannerCollapsible");
  bl::AdRequest request = CreateAdRequest();
  // Only the plain top and bottom positions set the extra; with another position the request goes
  // out as an ordinary banner.
  if (position == bl::AdPosition::Top) request.extras["collapsible"] = "top";
  if (position == bl::AdPosition::Bottom) request.extras["collapsible"] = "bottom";
  return RequestBanner(std::move(old), size, position, request);
}

void AdManager::ListenToAdEvents(const std::shared_ptr<bl::BannerView>& view) {
  TraceOp("ListenToAdEvents");
  // The raw pointer serves only as an identity to compare. Capturing the shared pointer in the
  // view's own callbacks would make the view keep itself alive.
  const bl::BannerView* raw = view.get();
  view->OnBannerAdLoaded = WhileAlive([this, raw] { ChangeBannerBools(raw, true); });
  view->OnBannerAdLoadFailed = WhileAlive([this, raw](bl::AdError) { ChangeBannerBools(raw, false); });
}

void AdManager::ChangeBannerBools(const bl::BannerView* view, bool state) {
  TraceOp("ChangeBannerBools");
  if (!view) return;
  struct Slot {
    const std::shared_ptr<bl::BannerView>& view;
    bool& loaded;
    bool& showing;
  };
  // Each slot holds references to the members, so writing through it changes the placement's own
  // flags. A view that is in no slot, such as one already replaced, matches nothing and leaves the
  // flags as they are.
  const Slot slots[] = {
      {bannerViewTopLeft, bannerViewTopLeftLoaded, bannerViewTopLeftShowing},
      {bannerViewTopRight, bannerViewTopRightLoaded, bannerViewTopRightShowing},
      {bannerViewRectangleBottomLeft, bannerViewRectangleBottomLeftLoaded, bannerViewRectangleBottomLeftShowing},
      {bannerViewFullAdaptiveTop, bannerViewFullAdaptiveTopLoaded, bannerViewFullAdaptiveTopShowing},
      {bannerViewCustomWidthAdaptiveTop, bannerViewCustomWidthAdaptiveTopLoaded,
       bannerViewCustomWidthAdaptiveTopShowing},
      {bannerViewSmartTop, bannerViewSmartTopLoaded, bannerViewSmartTopShowing},
  };
  for (const Slot& s : slots) {
    if (s.view.get() != view) continue;
    s.loaded = state;
    s.showing = state;
    return;
  }
}

void AdManager::HideBanner(const std::shared_ptr<bl::BannerView>& view) {
  TraceOp("HideBanner");
  if (view) view->Hide();
}

// Without a loaded banner this makes a new request, destroying a view whose load is still pending;
// the showing flag then follows from the load event. A loaded banner is shown again at once, and
// the flag is set here because no load event will come.
void AdManager::ShowPlacement(std::shared_ptr<bl::BannerView>& view, bool& loaded, bool& showing, bl::AdSize size,
                              bl::AdPosition position) {
  if (!loaded) {
    view = ShowBanner(view, size, position);
  } else if (view) {
    view->Show();
    showing = true;
  }
}

// Leaves the loaded flag alone, which lets the next ShowPlacement reuse the view without a
// request.
void AdManager::HidePlacement(const std::shared_ptr<bl::BannerView>& view, bool& showing) {
  HideBanner(view);
  showing = false;
}

void AdManager::ShowBannerTopLeft() {
  TraceOp("ShowBannerTopLeft");
  ShowPlacement(bannerViewTopLeft, bannerViewTopLeftLoaded, bannerViewTopLeftShowing, bl::AdSize::Banner(),
                bl::AdPosition::TopLeft);
}

void AdManager::ShowBannerTopRight() {
  TraceOp("ShowBannerTopRight");
  ShowPlacement(bannerViewTopRight, bannerViewTopRightLoaded, bannerViewTopRightShowing, bl::AdSize::Banner(),
                bl::AdPosition::TopRight);
}

void AdManager::ShowRectangleBannerBottomLeft() {
  TraceOp("ShowRectangleBannerBottomLeft");
  ShowPlacement(bannerViewRectangleBottomLeft, bannerViewRectangleBottomLeftLoaded,
                bannerViewRectangleBottomLeftShowing, bl::AdSize::MediumRectangle(), bl::AdPosition::BottomLeft);
}

void AdManager::ShowAdpativeBannerTop() {
  TraceOp("ShowAdpativeBannerTop");
  ShowPlacement(bannerViewFullAdaptiveTop, bannerViewFullAdaptiveTopLoaded, bannerViewFullAdaptiveTopShowing,
                bl::AdSize::CurrentOrientationAnchoredAdaptive(bl::AdSize::FullWidth()), bl::AdPosition::Top);
}

void AdManager::ShowAdpativeBannerTopCustomWidth() {
  TraceOp("ShowAdpativeBannerTopCustomWidth");
  ShowPlacement(bannerViewCustomWidthAdaptiveTop, bannerViewCustomWidthAdaptiveTopLoaded,
                bannerViewCustomWidthAdaptiveTopShowing, bl::AdSize::CurrentOrientationAnchoredAdaptive(500),
                bl::AdPosition::Top);
}

void AdManager::ShowSmartBannerTop() {
  TraceOp("ShowSmartBannerTop");
  ShowPlacement(bannerViewSmartTop, bannerViewSmartTopLoaded, bannerViewSmartTopShowing, bl::AdSize::SmartBanner(),
                bl::AdPosition::Top);
}

void AdManager::HideTopLeftBanner() {
  TraceOp("HideTopLeftBanner");
  HidePlacement(bannerViewTopLeft, bannerViewTopLeftShowing);
}

void AdManager::HideTopRightBanner() {
  TraceOp("HideTopRightBanner");
  HidePlacement(bannerViewTopRight, bannerViewTopRightShowing);
}

void AdManager::HideBottomLeftBanner() {
  TraceOp("HideBottomLeftBanner");
  HidePlacement(bannerViewRectangleBottomLeft, bannerViewRectangleBottomLeftShowing);
}

// Three placements share the top position and have separate views, so all of them are hidden.
void AdManager::HideTopBanner() {
  TraceOp("HideTopBanner");
  HidePlacement(bannerViewFullAdaptiveTop, bannerViewFullAdaptiveTopShowing);
  HidePlacement(bannerViewCustomWidthAdaptiveTop, bannerViewCustomWidthAdaptiveTopShowing);
  HidePlacement(bannerViewSmartTop, bannerViewSmartTopShowing);
}

void AdManager::HideAllBanners() {
  TraceOp("HideAllBanners");
  HideTopBanner();
  HideBottomLeftBanner();
  HideTopLeftBanner();
  HideTopRightBanner();
}

// ---- interstitial ----

void AdManager::LoadInterstitialAd() {
  TraceOp("LoadInterstitialAd");
  // The loading flag stays set after a successful load until the ad opens, closes or fails to
  // show, so a repeated call does not destroy an ad that is waiting to be shown.
  if (stopShowingAds || isLoadingIntersitialAd) return;
  bl::Log::Info("loading intersitial ad");
  isLoadingIntersitialAd = true;
  if (_interstitialAd) {
    _interstitialAd->Destroy();
    _interstitialAd = nullptr;
  }
  ResolveId(interstitialAdID, bl::TestAdUnit::Interstitial);
  bl::InterstitialAd::Load(
      interstitialAdID, CreateAdRequest(),
      WhileAlive([this](std::shared_ptr<bl::InterstitialAd> ad, std::optional<bl::AdError> error) {
        // An ad that arrives together with an error counts as a failure.
        if (ad && !error) {
          bl::Log::Info("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
          _interstitialAd = ad;
          RegisterReloadHandler(ad);
        } else {
          bl::Log::Info("interstitial ad failed to load an ad with error : " + (error ? error->ToString() : ""));
          // Clearing the flag allows another attempt. None is made here; a later show that finds
          // no ad starts one.
          isLoadingIntersitialAd = false;
        }
      }));
}

void AdManager::ShowInterstitialAd() {
  TraceOp("ShowInterstitialAd");
  if (stopShowingAds) return;
  // The show runs as a routine because SaveAndFreeze may wait before the ad appears.
  StartRoutine(showInstersitialAd());
}

// Every full-screen show request starts here. A request that comes while
// an earlier one still holds the game frozen keeps the saved value, so the
// game never stays frozen at the 0 that the service itself set.
bl::Routine AdManager::SaveAndFreeze() {
  // With the game at scale 1, the first request saves 1 and sets 0. A second request during the
  // wait skips the save, so the restore still gives 1.
  if (!frozeTimeScale_) currentTimeScale = bl::Time::TimeScale();
  if (showLoadingAdsPanel) {
    bl::Time::SetTimeScale(0);
    frozeTimeScale_ = true;
    // The wait must count real time, since a wait in scaled time would not end at scale 0.
    co_await bl::RealSeconds(2);
  }
}

// Relies on an earlier SaveAndFreeze, because currentTimeScale starts at 0. Calling it twice is
// harmless, as the saved value is kept.
void AdManager::RestoreTimeScale() {
  bl::Time::SetTimeScale(currentTimeScale);
  frozeTimeScale_ = false;
}

bl::Routine AdManager::showInstersitialAd() {
  co_await SaveAndFreeze();
  // Checked after the wait, because the ad may have loaded or been replaced meanwhile. Once shown,
  // its close and failure handlers restore the time scale.
  if (_interstitialAd && _interstitialAd->CanShowAd()) {
    _interstitialAd->Show();
  } else {
    // No ad was shown, so no handler will unfreeze the game; it has to happen here.
    RestoreTimeScale();
    LoadInterstitialAd();
    adClosed();
  }
}

void AdManager::RegisterReloadHandler(const std::shared_ptr<bl::InterstitialAd>& ad) {
  TraceOp("RegisterReloadHandler");
  ad->OnAdFullScreenContentOpened = WhileAlive([this] {
    isLoadingIntersitialAd = false;
    wentToBackground = false;
    bl::Log::Info("Intersitial ad opened");
  });
  ad->OnAdFullScreenContentClosed = WhileAlive([this] {
    // Must come before LoadInterstitialAd, which returns early while the flag is set.
    isLoadingIntersitialAd = false;
    RestoreTimeScale();
    wentToBackground = false;
    LoadInterstitialAd();
    bl::Log::Info("intersitial ad closed");
  });
  // A failed show ends like a close: the game resumes and the next ad is requested, so a frozen
  // time scale does not outlast the failure.
  ad->OnAdFullScreenContentFailed = WhileAlive([this](bl::AdError) {
    isLoadingIntersitialAd = false;
    RestoreTimeScale();
    wentToBackground = false;
    bl::Log::Info("fail To load");
    LoadInterstitialAd();
    bl::Log::Info("intersitial ad fail to load");
  });
}

void AdManager::adClosed() {
  TraceOp("adClosed");
  RestoreTimeScale();
  wentToBackground = false;
}

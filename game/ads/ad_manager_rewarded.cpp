// The rewarded, rewarded-interstitial and app-open formats of the service.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/ads/ad_manager.h"

namespace {
// Any fixed keyword will do; it only marks our rewarded-interstitial requests.
constexpr const char* kRewardedInterstitialKeyword = "police-chase-game";
// Wait between the app's return and DelayInAppOpen. A full-screen ad that closes or fails within
// it clears wentToBackground first, and then no app-open ad follows.
constexpr double kAppOpenDelay = 0.15;

// The load callbacks also take their failure branch for a null ad without an error, so the empty
// optional must be handled here.
std::string ErrorText(const std::optional<bl::AdError>& e) { return e ? e->ToString() : ""; }

std::string RewardText(const bl::Reward& r) {
  double whole = std::round(r.amount);
  // Whole amounts print without decimals: 10.0 gives "10", while 2.5 gives "2.500000", the fixed
  // six places of std::to_string. The tolerance absorbs rounding noise in the double.
  std::string amount = std::fabs(r.amount - whole) < 1e-9 ? std::to_string(static_cast<long long>(whole))
                                                          : std::to_string(r.amount);
  return "Type: " + r.type + ", amount: " + amount + ".";
}

std::string PaidText(const bl::AdValue& v) { return std::to_string(v.value) + " " + v.currencyCode + "."; }
}  // namespace

// ---- rewarded ----

void AdManager::LoadRewardedAd() {
  TraceOp("LoadRewardedAd");
  if (stopShowingAds || !wantToShowVideoAd) return;
  ResolveId(rewardedVideoID, bl::TestAdUnit::Rewarded);
  // The old ad goes before the new one is requested, so at most one is held. Until the callback
  // stores the new one, the slot is null and showVideoAd takes its failure branch.
  if (_rewardedAd) {
    _rewardedAd->Destroy();
    _rewardedAd = nullptr;
  }
  bl::Log::Info("Loading the rewarded ad.");
  bl::RewardedAd::Load(rewardedVideoID, CreateAdRequest(),
                       WhileAlive([this](std::shared_ptr<bl::RewardedAd> ad, std::optional<bl::AdError> error) {
                         // Either sign of failure is enough. The slot then stays null until
                         // LoadRewardedAd is called again and succeeds.
                         if (!ad || error) {
                           bl::Log::Error("Rewarded ad failed to load an ad with error : " + ErrorText(error));
                           return;
                         }
                         bl::Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
                         _rewardedAd = ad;
                         RegisterRewardedHandlers(ad);
                       }));
}

void AdManager::RegisterRewardedHandlers(const std::shared_ptr<bl::RewardedAd>& ad) {
  ad->OnAdPaid = WhileAlive([](bl::AdValue v) { bl::Log::Info("Rewarded ad paid " + PaidText(v)); });
  ad->OnAdImpressionRecorded = WhileAlive([] { bl::Log::Info("Rewarded ad recorded an impression."); });
  ad->OnAdClicked = WhileAlive([] { bl::Log::Info("Rewarded ad was clicked."); });
  ad->OnAdFullScreenContentOpened = WhileAlive([] { bl::Log::Info("Rewarded ad full screen content opened."); });
  // Closing ends the freeze that showVideoAd began and clears wentToBackground, so that a pause
  // during the ad does not bring up an app-open ad. A shown ad is used up, hence the reload for
  // the next request.
  ad->OnAdFullScreenContentClosed = WhileAlive([this] {
    RestoreTimeScale();
    wentToBackground = false;
    bl::Log::Info("Rewarded ad full screen content closed.");
    LoadRewardedAd();
  });
  // An ad that cannot open needs the same cleanup as a closed one: without it the game would stay
  // frozen and the unusable ad would keep the slot.
  ad->OnAdFullScreenContentFailed = WhileAlive([this](bl::AdError e) {
    RestoreTimeScale();
    wentToBackground = false;
    bl::Log::Error("Rewarded ad failed to open full screen content with error : " + e.ToString());
    LoadRewardedAd();
  });
}

void AdManager::ShowRewardedVideoAd() {
  TraceOp("ShowRewardedVideoAd");
  // Checked before the routine starts, so with video ads off nothing is frozen that would need
  // thawing.
  if (stopShowingAds || !wantToShowVideoAd) return;
  StartRoutine(showVideoAd());
}

// Freezes first and tests the ad only afterwards, since the slot can change while the routine is
// suspended. Each outcome must reach RestoreTimeScale: through the reward, closed or failed
// callback once the ad is shown, or through failToLoadAd when there is none.
bl::Routine AdManager::showVideoAd() {
  co_await SaveAndFreeze();
  if (_rewardedAd && _rewardedAd->CanShowAd()) {
    _rewardedAd->Show(WhileAlive([this](bl::Reward reward) {
      gotReward();
      // One ad can restore the time scale twice, here and again on closing, so RestoreTimeScale
      // has to bear repeated calls.
      RestoreTimeScale();
      bl::Log::Info("Rewarded ad rewarded the user. " + RewardText(reward));
    }));
  } else {
    adClosed();
    // No ad callback will come on this path, so this call is what ends the freeze.
    failToLoadAd();
  }
}

// ---- rewarded interstitial ----

void AdManager::LoadRewardedInterstitialAd() {
  TraceOp("LoadRewardedInterstitialAd");
  if (!wantToShowRewardedInterstitialAd) return;
  ResolveId(RewardeInterstitialAdID, bl::TestAdUnit::RewardedInterstitial);
  // One request at a time: a second call during a load is dropped, and the callback of the first
  // serves both.
  if (isLoadingRewardedINtersitialAd) return;
  // The flag alone is not enough to keep an ad; the object must exist and still be showable.
  // Otherwise the code below discards it and loads afresh.
  if (isLoadedRewardedIntersitialAd && _rewardedInterstitialAd && _rewardedInterstitialAd->CanShowAd()) return;
  isLoadedRewardedIntersitialAd = false;
  if (_rewardedInterstitialAd) {
    _rewardedInterstitialAd->Destroy();
    _rewardedInterstitialAd = nullptr;
  }
  // Set before Load, so that a callback arriving at once can clear it. Set afterwards, it would
  // stay true and turn away each later load.
  isLoadingRewardedINtersitialAd = true;
  bl::Log::Info("Loading the rewarded interstitial ad.");
  bl::AdRequest request = CreateAdRequest();
  request.keywords.push_back(kRewardedInterstitialKeyword);
  bl::RewardedInterstitialAd::Load(
      RewardeInterstitialAdID, request,
      WhileAlive([this](std::shared_ptr<bl::RewardedInterstitialAd> ad, std::optional<bl::AdError> error) {
        if (!ad || error) {
          bl::Log::Error("rewarded interstitial ad failed to load an ad with error : " + ErrorText(error));
          // Clearing the in-flight flag on failure lets the next attempt past the check at the
          // top.
          isLoadingRewardedINtersitialAd = false;
          isLoadedRewardedIntersitialAd = false;
          return;
        }
        bl::Log::Info("Rewarded interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
        isLoadingRewardedINtersitialAd = false;
        isLoadedRewardedIntersitialAd = true;
        _rewardedInterstitialAd = ad;
        RegisterRewardedInterstitialHandlers(ad);
      }));
}

// The handlers, except the click one, clear wentToBackground, so a pause during the ad is not
// taken for the player leaving the app.
void AdManager::RegisterRewardedInterstitialHandlers(const std::shared_ptr<bl::RewardedInterstitialAd>& ad) {
  ad->OnAdPaid = WhileAlive([this](bl::AdValue v) {
    wentToBackground = false;
    bl::Log::Info("Rewarded interstitial ad paid " + PaidText(v));
  });
  ad->OnAdImpressionRecorded = WhileAlive([this] {
    RestoreTimeScale();
    wentToBackground = false;
    bl::Log::Info("Rewarded interstitial ad recorded an impression.");
  });
  ad->OnAdClicked = WhileAlive([] { bl::Log::Info("Rewarded interstitial ad was clicked."); });
  ad->OnAdFullScreenContentOpened = WhileAlive([this] {
    wentToBackground = false;
    bl::Log::Info("Rewarded interstitial ad full screen content opened.");
  });
  ad->OnAdFullScreenContentClosed = WhileAlive([this] {
    RestoreTimeScale();
    wentToBackground = false;
    bl::Log::Info("Rewarded interstitial ad full screen content closed.");
    // Lets the next LoadRewardedInterstitialAd past its ready check, so that it replaces the used
    // ad. Closing does not request a new one itself.
    isLoadedRewardedIntersitialAd = false;
  });
  ad->OnAdFullScreenContentFailed = WhileAlive([this](bl::AdError e) {
    RestoreTimeScale();
    wentToBackground = false;
    isLoadingRewardedINtersitialAd = false;
    bl::Log::Error("Rewarded interstitial ad failed to open full screen content with error : " + e.ToString());
  });
}

void AdManager::ShowRewardedInterstitialAd() {
  TraceOp("ShowRewardedInterstitialAd");
  if (stopShowingAds) return;
  StartRoutine(rewardedIntersitial());
}

// Follows the same freeze, test and show order as showVideoAd, but a missing ad also schedules a
// new load with a growing delay.
bl::Routine AdManager::rewardedIntersitial() {
  co_await SaveAndFreeze();
  if (_rewardedInterstitialAd && _rewardedInterstitialAd->CanShowAd()) {
    _rewardedInterstitialAd->Show(WhileAlive([this](bl::Reward reward) {
      bl::Log::Info("Rewarded interstitial ad rewarded the user. " + RewardText(reward));
      isLoadedRewardedIntersitialAd = false;
      gotReward();
      RestoreTimeScale();
    }));
  } else {
    ++retryAttemptRewarded;
    adClosed();
    failToLoadAd();
    // The counter was raised just above, so a count of 1 waits 2, 2 waits 4 and 3 waits 8; from 6
    // on the wait stays at 64.
    double delay = std::pow(2.0, std::min(6, retryAttemptRewarded));
    // Each request schedules its own retry; earlier ones stay pending. Real
    // time, so a paused game still gets its ad back.
    CallLater("LoadRewardedInterstitialAd", delay, [this] { LoadRewardedInterstitialAd(); }, true);
  }
}

// The rewarded ad has precedence and the rewarded interstitial is the fallback. With neither ready
// nothing happens: no freeze, no failure handling and no retry.
void AdManager::Show_RewardedVideoAd_RewardedIntersitialAd() {
  TraceOp("Show_RewardedVideoAd_RewardedIntersitialAd");
  if (_rewardedAd && _rewardedAd->CanShowAd()) {
    ShowRewardedVideoAd();
  } else if (_rewardedInterstitialAd && _rewardedInterstitialAd->CanShowAd()) {
    ShowRewardedInterstitialAd();
  }
}

void AdManager::gotReward() {
  TraceOp("gotReward");
  bl::Log::Info("Rewarding User");
}

void AdManager::rewardGarented() {
  TraceOp("rewardGarented");
  RestoreTimeScale();
}

// The shared end of both show routines when no ad is ready; it lifts the freeze from
// SaveAndFreeze.
void AdManager::failToLoadAd() {
  TraceOp("failToLoadAd");
  RestoreTimeScale();
}

// ---- app-open ----

void AdManager::LoadAppOpenAd() {
  TraceOp("LoadAppOpenAd");
  if (stopShowingAds) return;
  if (appOpenAd) {
    appOpenAd->Destroy();
    appOpenAd = nullptr;
  }
  ResolveId(appOpenAdID, bl::TestAdUnit::AppOpen);
  bl::AppOpenAd::Load(appOpenAdID, CreateAdRequest(),
                      WhileAlive([this](std::shared_ptr<bl::AppOpenAd> ad, std::optional<bl::AdError> error) {
                        if (!ad || error) return;
                        appOpenAd = ad;
                        ad->OnAdFullScreenContentFailed = WhileAlive([this](bl::AdError e) {
                          // Drops the ad that could not open and requests another, so the slot
                          // does not keep an unusable one.
                          LoadAppOpenAd();
                          bl::Log::Info("App open ad failed to open full screen content with error : " +
                                        e.ToString());
                        });
                      }));
}

bool AdManager::IsAdAvailable() {
  TraceOp("IsAdAvailable");
  return appOpenAd && appOpenAd->CanShowAd();
}

void AdManager::showAppOpenAdNow() {
  TraceOp("showAppOpenAdNow");
  if (stopShowingAds) return;
  if (appOpenAd && appOpenAd->CanShowAd()) {
    appOpenAd->Show();
  } else {
    // Only starts a load. The ad is not shown when it arrives but waits for a later call.
    LoadAppOpenAd();
    bl::Log::Info("App open ad is not ready yet.");
  }
}

void AdManager::DelayInAppOpen() {
  TraceOp("DelayInAppOpen");
  // The flag is read when the delay ends, not when the call was scheduled, so a handler that
  // clears it in between calls the ad off.
  if (wentToBackground) showAppOpenAdNow();
}

void AdManager::OnAppPause(bool paused) {
  if (stopShowingAds || !showAppOpenAd) return;
  if (paused) {
    // Going away only sets the mark; the ad belongs to the return, handled below.
    wentToBackground = true;
    return;
  }
  // Real time: the return may come while the game stands at time scale 0.
  CancelCalls("DelayInAppOpen");
  // With the pending call cancelled first, several quick returns lead to one check, counted from
  // the last of them.
  CallLater("DelayInAppOpen", kAppOpenDelay, [this] { DelayInAppOpen(); }, true);
}

/*
 * Creates an object carrying the ad manager, fills in its ad ids and switches on video, rewarded
 * interstitial and app-open ads, then adds the consent controller if asked.
 */
#include "content/kit/ads_kit.h"

#include "engine/core/game_object.h"
#include "game/ads/ads.h"

namespace kit {

AdManager* AdService(bool consentCheck) {
  bl::GameObject* service = bl::GameObject::Create("AdManager");
  // The fields below are set once AddComponent has returned, so code run inside it sees the
  // defaults.
  auto* ads = service->AddComponent<AdManager>();
  // No freeze before full-screen ads: the scenes' timed steps run on scaled time.
  ads->showLoadingAdsPanel = false;
  ads->bannerIds = {"bluelight-banner-1", "bluelight-banner-2"};
  ads->interstitialAdID = "bluelight-interstitial";
  ads->rewardedVideoID = "bluelight-rewarded";
  ads->wantToShowVideoAd = true;
  ads->RewardeInterstitialAdID = "bluelight-rewarded-interstitial";
  ads->wantToShowRewardedInterstitialAd = true;
  ads->appOpenAdID = "bluelight-app-open";
  ads->showAppOpenAd = true;
  if (consentCheck) service->AddComponent<AdsConsentController>();
  return ads;
}

}  // namespace kit

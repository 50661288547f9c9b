#include "engine/core/core.h"
#include "content/scenes/scenes.h"
#include "game/ads/ads.h"

namespace content {

// The first scene of a run; the ad initialiser lands here.
void BuildInit(bl::Scene& /*scene*/) {
  bl::GameObject::Create("Main Camera")->tag = "MainCamera";

  // The ad service lives on from here for the whole run.
  auto* ads = bl::GameObject::Create("AdManager")->AddComponent<AdManager>();
  ads->showLoadingAdsPanel = true;
  ads->bannerIds = {"bluelight-banner-1", "bluelight-banner-2"};
  ads->interstitialAdID = "bluelight-interstitial";
  ads->rewardedVideoID = "bluelight-rewarded";
  ads->wantToShowVideoAd = true;
  ads->RewardeInterstitialAdID = "bluelight-rewarded-interstitial";
  ads->wantToShowRewardedInterstitialAd = true;
  ads->appOpenAdID = "bluelight-app-open";
  ads->showAppOpenAd = true;
  bl::GameObject::Create("AdsConsent")->AddComponent<AdsConsentController>();
}

}  // namespace content

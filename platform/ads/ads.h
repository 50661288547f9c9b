// platform/ads: the stand-ins of the ad SDK and the consent SDK.
//
//   AdsSdk::Initialize(cb)          one-time start-up with a completion callback
//   AdRequest                        keywords and string extras
//   BannerView::Create(id, size, position)
//       LoadAd / Show / Hide / Destroy; OnBannerAdLoaded / OnBannerAdLoadFailed
//   AdSize  Banner 320x50, MediumRectangle 300x250, SmartBanner(),
//           CurrentOrientationAnchoredAdaptive(width)   (density-independent px)
//   InterstitialAd, RewardedAd, RewardedInterstitialAd, AppOpenAd
//       ::Load(id, request, cb(ad, error)); CanShowAd; Show (rewarded: with a
//       reward callback); Destroy; OnAdPaid, OnAdImpressionRecorded,
//       OnAdClicked, OnAdFullScreenContentOpened / Closed / Failed
//   AdError, ResponseInfo (ToString), AdValue, Reward
//   TestAdUnit::Banner ...           each format's test unit id
//   ConsentInformation::Update(params, cb(error)),
//   ConsentForm::LoadAndShowConsentFormIfRequired(cb(error))
//
//   AdNetwork (a Module; rt.AddModule<AdNetwork>(config)) answers all of it:
//   seeded fill per format, real-time latency, full-screen ads that stay up
//   `show` seconds (headless they close by themselves, the consent form is
//   dismissed at once), failing shows and consent calls on request, and the
//   screen state (AdScreen: banners at their placements, the full-screen
//   card, the consent dialog). Every callback runs on the main thread in a
//   later frame than its call. AdsConfig comes from `--ads key=value,...`.
//   AdOverlay draws the screen state on a persistent canvas once a UI
//   system is installed (the network makes it on first use).
#pragma once

#include "platform/ads/ad_config.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_screen.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/ads_sdk.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/consent.h"
#include "platform/ads/full_screen_ad.h"

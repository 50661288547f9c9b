// game/ads: the game's advertising.
//
//   AdManager             the persistent ad service (AdManager::instance):
//                         banners at six placements, interstitial, rewarded,
//                         rewarded-interstitial and app-open ads, all through
//                         the SDK of platform/ads; every public operation
//                         writes an "ad" trace event with its name.
//   AdsConsentController  the consent check, once when its scene starts.
//
// Both need the AdNetwork module installed (apps/bluelight/game_setup.cpp).
#pragma once

#include "game/ads/ad_manager.h"
#include "game/ads/ads_consent_controller.h"

// Value types of the ad SDK: requests, sizes, positions, errors, response
// information, paid values, rewards and each format's test unit id.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_config.h"

namespace bl {

// Our own test unit ids, one per format; any other non-empty id is served too.
namespace TestAdUnit {
inline constexpr const char* Banner = "test-banner";
inline constexpr const char* Interstitial = "test-interstitial";
inline constexpr const char* Rewarded = "test-rewarded";
inline constexpr const char* RewardedInterstitial = "test-rewarded-interstitial";
inline constexpr const char* AppOpen = "test-app-open";
}  // namespace TestAdUnit

struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* AdPositionName(AdPosition p);

// Density-independent pixels. Adaptive and smart sizes are worked out from
// the screen the ad network knows (AdNetwork::SetScreen).
struct AdSize {
  enum class Kind { Standard, MediumRectangle, AnchoredAdaptive, Smart, Custom };
  Kind kind = Kind::Standard;
  int width = 320;
  int height = 50;

  static AdSize Banner() { return {Kind::Standard, 320, 50}; }
  static AdSize MediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }
  // Full screen width, height by screen height (32, 50 or 90).
  static AdSize SmartBanner();
  // Anchored adaptive banner of `width` for the current orientation.
  static AdSize CurrentOrientationAnchoredAdaptive(int width);
  // The full screen width in density-independent pixels.
  static int FullWidth();
  std::string Label() const;  // "320x50"
  bool operator==(const AdSize&) const = default;
};

struct AdError {
  int code = 0;
  std::string domain = "bluelight.ads";
  std::string message;
  std::string ToString() const;
};

struct ResponseInfo {
  std::string responseId;
  std::string adUnitId;
  AdFormat format = AdFormat::Banner;
  std::string ToString() const;
};

// What an impression earned, in micro units of the currency.
struct AdValue {
  int64_t value = 0;
  std::string currencyCode = "USD";
};

struct Reward {
  std::string type;
  double amount = 0;
};

struct InitializationStatus {
  bool ready = true;
  std::string description;
};

}  // namespace bl

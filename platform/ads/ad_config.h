// How the stand-in ad network behaves: fill rates, latency, how long a
// full-screen ad stays up, show failures and the consent answers. Set from
// the runner's `--ads key=value,...` option; the same seed gives the same run.
#pragma once

#include <map>
#include <string>

namespace bl {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
constexpr int kAdFormatCount = 5;
const char* AdFormatName(AdFormat format);  // "banner", "interstitial", ...

enum class ConsentFailure { None, Update, Form };

struct AdsConfig {
  // Chance in [0, 1] that a load of each format is served (index: AdFormat).
  float fill[kAdFormatCount] = {1, 1, 1, 1, 1};
  double latency = 0.5;   // real seconds from a load (or a consent call) to its answer
  double init = 0.2;      // real seconds SDK initialisation takes
  double show = 2.0;      // real seconds a full-screen ad stays up
  float fail = 0;         // chance in [0, 1] that showing a full-screen ad fails to open
  bool consentRequired = false;
  ConsentFailure consentFail = ConsentFailure::None;
  // Full-screen ads send the app to the background while they are up, as on a phone.
  bool pauseApp = false;

  float Fill(AdFormat f) const { return fill[static_cast<int>(f)]; }
};

// Keys: fill (every format), fill_banner, fill_interstitial, fill_rewarded,
// fill_rewarded_interstitial, fill_app_open, latency, init, show, fail,
// consent (0/1), consent_fail (none/update/form), pause (0/1).
// On a bad key or value returns false with a message naming it.
bool ParseAdsConfig(const std::map<std::string, std::string>& values, AdsConfig& out, std::string& error);
std::string AdsConfigKeys();

}  // namespace bl

/*
 * Turns the key and value pairs of the ads option into an AdsConfig, and gives ad formats their
 * text names. Parsing works on a local config and copies it out only at the end, so a rejected
 * option leaves the caller's config as it was.
 */
#include "platform/ads/ad_config.h"

#include "engine/core/parse.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace bl {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::RewardedInterstitial: return "rewarded_interstitial";
    case AdFormat::AppOpen: return "app_open";
  }
  return "unknown";
}

// Written by hand and quoted in the unknown-key errors, so a key added to ParseAdsConfig has to be
// added here too.
std::string AdsConfigKeys() {
  return "fill, fill_banner, fill_interstitial, fill_rewarded, fill_rewarded_interstitial, fill_app_open, "
         "latency, init, show, fail, consent, consent_fail, pause";
}

bool ParseAdsConfig(const std::map<std::string, std::string>& values, AdsConfig& out, std::string& error) {
  // Starts from the defaults, not from what `out` holds: on success, keys that were not given are
  // back at their default values.
  AdsConfig c;
  auto bad = [&](const std::string& key, const std::string& value, const char* want) {
    error = "option --ads: " + key + " needs " + want + ", not " + Quoted(value);
    return false;
  };
  // Both bounds are accepted: a fill of 0 or 1 passes and 1.2 is refused. A NaN fails the
  // comparisons and is refused as well.
  auto ranged = [&](const std::string& key, const std::string& value, double lo, double hi, const char* want,
                    double& v) { return ParseNumber(value, v) && v >= lo && v <= hi ? true : bad(key, value, want); };
  // "fill" first, so a per-format key given beside it wins whatever the order.
  if (auto it = values.find("fill"); it != values.end()) {
    // With fill=0.5 and fill_banner=1, all five formats get 0.5 here and the loop below then
    // raises the banner to 1.
    double v = 0;
    if (!ranged(it->first, it->second, 0, 1, "a chance from 0 to 1", v)) return false;
    for (float& f : c.fill) f = static_cast<float>(v);
  }
  for (const auto& [key, value] : values) {
    double v = 0;
    if (key == "fill") continue;
    if (key.rfind("fill_", 0) == 0) {
      int format = -1;
      // The whole rest of the key must match, so fill_rewarded_interstitial is not taken for
      // fill_rewarded.
      for (int i = 0; i < kAdFormatCount; ++i)
        if (key.substr(5) == AdFormatName(static_cast<AdFormat>(i))) format = i;
      if (format < 0) {
        error = "option --ads: unknown key " + Quoted(key) + " (known: " + AdsConfigKeys() + ")";
        return false;
      }
      if (!ranged(key, value, 0, 1, "a chance from 0 to 1", v)) return false;
      c.fill[format] = static_cast<float>(v);
    } else if (key == "latency") {
      if (!ranged(key, value, 0, 60, "seconds from 0 to 60", v)) return false;
      c.latency = v;
    } else if (key == "init") {
      if (!ranged(key, value, 0, 60, "seconds from 0 to 60", v)) return false;
      c.init = v;
    } else if (key == "show") {
      if (!ranged(key, value, 0, 600, "seconds from 0 to 600", v)) return false;
      c.show = v;
    } else if (key == "fail") {
      if (!ranged(key, value, 0, 1, "a chance from 0 to 1", v)) return false;
      c.fail = static_cast<float>(v);
    } else if (key == "consent" || key == "pause") {
      if (value != "0" && value != "1") return bad(key, value, "0 or 1");
      (key == "consent" ? c.consentRequired : c.pauseApp) = value == "1";
    } else if (key == "consent_fail") {
      if (value == "none" || value == "0") {
        c.consentFail = ConsentFailure::None;
      } else if (value == "update" || value == "1") {
        c.consentFail = ConsentFailure::Update;
      } else if (value == "form") {
        c.consentFail = ConsentFailure::Form;
      } else {
        return bad(key, value, "none, update or form");
      }
    } else {
      error = "option --ads: unknown key " + Quoted(key) + " (known: " + AdsConfigKeys() + ")";
      return false;
    }
  }
  out = c;
  return true;
}

}  // namespace bl

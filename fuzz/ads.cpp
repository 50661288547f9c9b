// Ad settings: any --ads text gives settings in range or one short error,
// never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "apps/bluelight/options.h"
#include "platform/ads/ad_config.h"

namespace {
// Feeds the input bytes as the --ads value through ParseOptions, then passes the stored text to
// ParseAdsConfig. It aborts when a rejection has an empty or overlong error, or when an accepted
// setting is out of range.
bool Chance(double v) { return v >= 0 && v <= 1; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app::Options o;
  std::string error;
  if (!app::ParseOptions({"--ads", std::string(reinterpret_cast<const char*>(data), size)}, o, error)) {
    if (error.empty() || error.size() > 512) std::abort();
    return 0;
  }
  bl::AdsConfig ads;
  if (!bl::ParseAdsConfig(o.ads, ads, error)) {
    if (error.empty() || error.size() > 1024) std::abort();
    return 0;
  }
  for (float f : ads.fill)
    if (!Chance(f)) std::abort();
  // Negating the in-range test also catches NaN, which fails both comparisons.
  if (!Chance(ads.fail) || !(ads.latency >= 0 && ads.latency <= 60) || !(ads.init >= 0 && ads.init <= 60) ||
      !(ads.show >= 0 && ads.show <= 600))
    std::abort();
  return 0;
}

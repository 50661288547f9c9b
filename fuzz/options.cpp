// Option parser: NUL-separated arguments give options in range or one short
// error, never a crash.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/bluelight/options.h"
#include "platform/ads/ad_config.h"

// Splits the input at NUL bytes into arguments, runs ParseOptions and then ParseAdsConfig on them,
// and aborts on a rejection without a short error or on accepted options out of range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One string must exist before args.back() is used; "a", NUL, NUL, "b" gives three arguments,
  // the middle one empty.
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\0')
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  app::Options o;
  std::string error;
  bool ok = app::ParseOptions(args, o, error);
  if (ok) {
    bl::AdsConfig ads;
    ok = bl::ParseAdsConfig(o.ads, ads, error);
  }
  if (!ok && (error.empty() || error.size() > 1024)) std::abort();
  if (ok && (!(o.dt >= 1e-4 && o.dt <= 1) || !std::isfinite(o.until) || o.levelNumber < 0 || o.levelNumber > 1000))
    std::abort();
  return 0;
}

// What the ad network has on screen right now: banners with their sizes and
// placements, the full-screen card and the consent dialog. The overlay draws
// it; tests and the headless run read it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_types.h"

namespace bl {

// Screen pixels, origin at the bottom-left corner, y up (as bl::Input and the UI).
struct AdRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct BannerOnScreen {
  std::string unitId;
  AdSize size;  // density-independent pixels
  AdPosition position = AdPosition::Top;
  AdRect rect;
  std::string label;  // "Ad 320x50 test-banner"
};

struct FullScreenCard {
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  std::string title;        // "Interstitial ad"
  double secondsLeft = 0;   // countdown to the end of the ad
  bool closable = false;    // the close button works once the countdown is over
};

struct ConsentDialog {
  std::string title;
  std::string text;
};

struct AdScreen {
  float widthPx = 0, heightPx = 0, density = 1;
  std::vector<BannerOnScreen> banners;  // in the order they were created
  std::optional<FullScreenCard> card;
  std::optional<ConsentDialog> consent;
};

}  // namespace bl

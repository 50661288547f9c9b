/*
 * Works out banner sizes from the screen and turns ad values into text. The size functions read
 * the current ad network's screen in density-independent pixels; with no network they fall back to
 * the raw Screen size, so nothing here needs the network to exist.
 */
#include "platform/ads/ad_types.h"

#include <algorithm>
#include <cmath>

#include "engine/render/screen.h"
#include "platform/ads/ad_network.h"

namespace bl {

const char* AdPositionName(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "top-left";
    case AdPosition::TopRight: return "top-right";
    case AdPosition::BottomLeft: return "bottom-left";
    case AdPosition::BottomRight: return "bottom-right";
    case AdPosition::Center: return "center";
  }
  return "unknown";
}

int AdSize::FullWidth() {
  const AdNetwork* net = AdNetwork::Get();
  return net ? static_cast<int>(std::lround(net->ScreenWidthDp())) : Screen::Width();
}

AdSize AdSize::SmartBanner() {
  const AdNetwork* net = AdNetwork::Get();
  float h = net ? net->ScreenHeightDp() : static_cast<float>(Screen::Height());
  // A screen 640 high gets 50; the limits 400 and 720 belong to the smaller size.
  int height = h <= 400 ? 32 : h <= 720 ? 50 : 90;
  return {Kind::Smart, FullWidth(), height};
}

AdSize AdSize::CurrentOrientationAnchoredAdaptive(int width) {
  const AdNetwork* net = AdNetwork::Get();
  float w = net ? net->ScreenWidthDp() : static_cast<float>(Screen::Width());
  float h = net ? net->ScreenHeightDp() : static_cast<float>(Screen::Height());
  // A negative width counts as zero, and the clamp below still gives that banner a height of 32.
  width = std::max(width, 0);
  // Portrait: grows with the width like a 320x50 banner; landscape: a share of the screen height.
  float height = h >= w ? width * 50.0f / 320.0f : h * 0.15f;
  // In portrait, width 360 gives 56.25, rounded to 56; in landscape, a height of 360 gives 54. The
  // limits are long because std::clamp needs the same type as lround returns.
  return {Kind::AnchoredAdaptive, width, static_cast<int>(std::clamp(std::lround(height), 32L, 90L))};
}

std::string AdSize::Label() const { return std::to_string(width) + "x" + std::to_string(height); }

std::string AdError::ToString() const {
  return "Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message;
}

std::string ResponseInfo::ToString() const {
  // No response id means no ad was served, so the text is empty.
  if (responseId.empty()) return "";
  return "{ResponseId: " + responseId + ", AdUnitId: " + adUnitId + ", Format: " + AdFormatName(format) +
         ", Network: bluelight stand-in}";
}

}  // namespace bl

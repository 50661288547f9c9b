/*
 * Loads a banner through the ad network and keeps the flags that decide whether it is on screen.
 * LoadAd settles the outcome at the call and posts its delivery after the configured latency; the
 * posted task holds the view weakly, so a pending load does not keep a dropped view alive.
 */
#include "platform/ads/banner_view.h"

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "platform/ads/ad_network.h"

namespace bl {

std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size, AdPosition position) {
  auto view = std::make_shared<BannerView>(std::move(unitId), size, position);
  if (AdNetwork* net = AdNetwork::Get()) net->Register(view);
  return view;
}

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position) {}

void BannerView::LoadAd(const AdRequest& request) {
  if (destroyed_) return;
  AdNetwork* net = AdNetwork::Get();
  if (!net) {
    WarnNoAdNetwork("a banner load");
    return;
  }
  std::weak_ptr<BannerView> self = weak_from_this();
  // The weak reference is empty when no shared_ptr owns the view, and the answer could then never
  // reach it.
  if (self.expired()) {
    Log::Error("Ad SDK: a banner view must be made with BannerView::Create to load");
    return;
  }
  lastRequest_ = request;
  ++loads_;
  // With two loads pending, serials 1 and 2, the first answer finds 2 here and returns, so one
  // handler call follows.
  uint64_t serial = ++loadSerial_;
  bool served = !unitId_.empty() && net->Serves(AdFormat::Banner);
  std::string responseId = served ? net->NextResponseId() : "";
  Trace::Emit("ad_sdk", {{"op", "load"}, {"format", "banner"}, {"unit", unitId_}});
  net->Post(net->Config().latency, [self, serial, served, responseId] {
    std::shared_ptr<BannerView> v = self.lock();
    if (!v || v->destroyed_ || v->loadSerial_ != serial) return;
    if (served) {
      v->loaded_ = true;
      v->response_ = {responseId, v->unitId_, AdFormat::Banner};
      if (auto h = v->OnBannerAdLoaded) h();
    } else {
      // A failed reload also takes down a banner that an earlier load had put up.
      v->loaded_ = false;
      AdError e{v->unitId_.empty() ? 1 : 3, "bluelight.ads", v->unitId_.empty() ? "Invalid ad unit id." : "No fill."};
      if (auto h = v->OnBannerAdLoadFailed) h(e);
    }
  });
}

void BannerView::Show() { hidden_ = false; }
void BannerView::Hide() { hidden_ = true; }

void BannerView::Destroy() {
  // Nothing resets this flag, so later loads return at once and pending answers are dropped.
  destroyed_ = true;
  loaded_ = false;
}

}  // namespace bl

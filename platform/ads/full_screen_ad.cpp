/*
 * Loads and shows the full-screen ad formats. A load asks the network, and a served response
 * becomes a typed ad object handed to the caller. Showing checks the ad and the network first,
 * then passes the ad to the network, which reports back through the Raise methods. An ad goes from
 * Ready to Used once, so each further show needs a new load.
 */
#include "platform/ads/full_screen_ad.h"

#include "engine/core/trace.h"
#include "platform/ads/ad_network.h"

namespace bl {

FullScreenAd::FullScreenAd(AdFormat format, ResponseInfo info) : format_(format), info_(std::move(info)) {}

// Just marks the ad: a later show is refused with the "destroyed" reason, while handlers stay set.
void FullScreenAd::Destroy() { destroyed_ = true; }

void FullScreenAd::RaisePaid(AdValue value) {
  // The local copy keeps the running handler alive if it replaces this member or releases the ad.
  // The other Raise methods do the same.
  if (auto h = OnAdPaid) h(value);
}
void FullScreenAd::RaiseImpression() {
  if (auto h = OnAdImpressionRecorded) h();
}
void FullScreenAd::RaiseClicked() {
  if (auto h = OnAdClicked) h();
}
void FullScreenAd::RaiseOpened() {
  if (auto h = OnAdFullScreenContentOpened) h();
}
void FullScreenAd::RaiseClosed() {
  if (auto h = OnAdFullScreenContentClosed) h();
}
void FullScreenAd::RaiseFailed(AdError error) {
  if (auto h = OnAdFullScreenContentFailed) h(error);
}

void FullScreenAd::LoadFormat(AdFormat format, const std::string& unitId, const AdRequest& /*request*/,
                              Result result) {
  AdNetwork* net = AdNetwork::Get();
  if (!net) {
    WarnNoAdNetwork("a full-screen ad load");
    return;
  }
  // The outcome is fixed at the call, not when the answer is delivered. An empty unit id fails
  // without asking the network whether it serves the format.
  bool served = !unitId.empty() && net->Serves(format);
  std::string responseId = served ? net->NextResponseId() : "";
  Trace::Emit("ad_sdk", {{"op", "load"}, {"format", AdFormatName(format)}, {"unit", unitId}});
  net->Post(net->Config().latency, [format, unitId, served, responseId, result = std::move(result)] {
    if (!result) return;
    if (served) {
      // Exactly one of the two arguments is set, here and in both failures below.
      result(ResponseInfo{responseId, unitId, format}, std::nullopt);
    } else if (unitId.empty()) {
      result(std::nullopt, AdError{1, "bluelight.ads", "Invalid ad unit id."});
    } else {
      result(std::nullopt, AdError{3, "bluelight.ads", "No fill."});
    }
  });
}

void FullScreenAd::ShowAd(std::function<void(Reward)> onReward) {
  AdNetwork* net = AdNetwork::Get();
  if (!net) {
    WarnNoAdNetwork("showing a full-screen ad");
    return;
  }
  // Needs an ad owned by a shared_ptr, otherwise this throws. The reference also keeps the ad
  // alive until a posted failure has been raised.
  std::shared_ptr<FullScreenAd> self = shared_from_this();
  std::string why;
  // The first matching reason is reported, so a used and destroyed ad says "destroyed". ShowFails
  // is asked last, for an ad that could otherwise be shown.
  if (destroyed_) {
    why = "The ad has been destroyed.";
  } else if (state_ != State::Ready) {
    why = "The ad has already been shown.";
  } else if (net->Showing()) {
    why = "Another full-screen ad is already showing.";
  } else if (net->ShowFails()) {
    why = "The ad failed to present.";
  }
  if (!why.empty()) {
    Trace::Emit("ad_sdk", {{"op", "show_failed"}, {"format", AdFormatName(format_)}, {"why", why}});
    // A refused show leaves the state alone, so an ad blocked by another one can be shown later.
    net->Post(0, [self, why] { self->RaiseFailed(AdError{4, "bluelight.ads", why}); });
    return;
  }
  // Set before Present, so a second show is refused even if it comes from inside that call.
  state_ = State::Used;
  net->Present(self, std::move(onReward));
}

namespace {
// Adapts the untyped load result to one ad class: the callback gets a new T and no error, or null
// and the error. make_shared gives the ad the shared owner that ShowAd relies on.
template <class T>
void LoadAs(AdFormat format, const std::string& unitId, const AdRequest& request,
            std::function<void(std::shared_ptr<T>, std::optional<AdError>)> callback) {
  FullScreenAd::LoadFormat(format, unitId, request,
                           [callback = std::move(callback)](std::optional<ResponseInfo> info,
                                                            std::optional<AdError> error) {
                             if (!callback) return;
                             if (info) {
                               callback(std::make_shared<T>(*info), std::nullopt);
                             } else {
                               callback(nullptr, error);
                             }
                           });
}
}  // namespace

void InterstitialAd::Load(const std::string& unitId, const AdRequest& request, LoadCallback callback) {
  // The format requested here and the one set by the class's constructor are separate values and
  // must match; the same goes for the loads below.
  LoadAs<InterstitialAd>(AdFormat::Interstitial, unitId, request, std::move(callback));
}
void RewardedAd::Load(const std::string& unitId, const AdRequest& request, LoadCallback callback) {
  LoadAs<RewardedAd>(AdFormat::Rewarded, unitId, request, std::move(callback));
}
void RewardedInterstitialAd::Load(const std::string& unitId, const AdRequest& request, LoadCallback callback) {
  LoadAs<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, unitId, request, std::move(callback));
}
void AppOpenAd::Load(const std::string& unitId, const AdRequest& request, LoadCallback callback) {
  LoadAs<AppOpenAd>(AdFormat::AppOpen, unitId, request, std::move(callback));
}

}  // namespace bl

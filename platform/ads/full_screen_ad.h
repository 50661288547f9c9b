// Full-screen formats: interstitial, rewarded, rewarded interstitial and
// app-open. Each is loaded by (unit id, request, callback), asked whether it
// can be shown, shown once (rewarded ones with a reward callback) and
// destroyed; it notifies paid, impression, clicked, opened, closed and
// failed to open. Handlers may drop the last reference to the ad.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_types.h"

namespace bl {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(AdFormat format, ResponseInfo info);
  virtual ~FullScreenAd() = default;

  AdFormat Format() const { return format_; }
  const std::string& UnitId() const { return info_.adUnitId; }
  // Loaded, not yet shown and not destroyed.
  bool CanShowAd() const { return state_ == State::Ready; }
  bool IsDestroyed() const { return destroyed_; }
  void Destroy();
  const ResponseInfo& GetResponseInfo() const { return info_; }

  std::function<void(AdValue)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(AdError)> OnAdFullScreenContentFailed;

  // Raised by the network; each runs a copy of its handler.
  void RaisePaid(AdValue value);
  void RaiseImpression();
  void RaiseClicked();
  void RaiseOpened();
  void RaiseClosed();
  void RaiseFailed(AdError error);

  using Result = std::function<void(std::optional<ResponseInfo>, std::optional<AdError>)>;
  // Asks the network for an ad of `format`; `result` gets its response or an error.
  static void LoadFormat(AdFormat format, const std::string& unitId, const AdRequest& request, Result result);

 protected:
  void ShowAd(std::function<void(Reward)> onReward);

 private:
  enum class State { Ready, Showing, Used };
  AdFormat format_;
  ResponseInfo info_;
  State state_ = State::Ready;
  bool destroyed_ = false;
};

class InterstitialAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
  explicit InterstitialAd(ResponseInfo info) : FullScreenAd(AdFormat::Interstitial, std::move(info)) {}
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback callback);
  void Show() { ShowAd(nullptr); }
};

class RewardedAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
  explicit RewardedAd(ResponseInfo info) : FullScreenAd(AdFormat::Rewarded, std::move(info)) {}
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback callback);
  void Show(std::function<void(Reward)> onReward) { ShowAd(std::move(onReward)); }
};

class RewardedInterstitialAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)>;
  explicit RewardedInterstitialAd(ResponseInfo info)
      : FullScreenAd(AdFormat::RewardedInterstitial, std::move(info)) {}
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback callback);
  void Show(std::function<void(Reward)> onReward) { ShowAd(std::move(onReward)); }
};

class AppOpenAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
  explicit AppOpenAd(ResponseInfo info) : FullScreenAd(AdFormat::AppOpen, std::move(info)) {}
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback callback);
  void Show() { ShowAd(nullptr); }
};

}  // namespace bl

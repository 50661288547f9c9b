// BannerView: one banner of a unit id, size and position. It is on screen
// once loaded unless hidden; a destroyed view reports nothing more.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_types.h"

namespace bl {

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  // Views are shared: the network keeps a weak reference for the screen.
  static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, AdPosition position);
  BannerView(std::string unitId, AdSize size, AdPosition position);

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  const std::string& UnitId() const { return unitId_; }
  AdSize Size() const { return size_; }
  AdPosition Position() const { return position_; }
  bool IsLoaded() const { return loaded_; }
  bool IsHidden() const { return hidden_; }
  bool IsDestroyed() const { return destroyed_; }
  bool IsOnScreen() const { return loaded_ && !hidden_ && !destroyed_; }
  int LoadCount() const { return loads_; }
  const AdRequest& LastRequest() const { return lastRequest_; }
  ResponseInfo GetResponseInfo() const { return response_; }

  std::function<void()> OnBannerAdLoaded;
  std::function<void(AdError)> OnBannerAdLoadFailed;

 private:
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  int loads_ = 0;
  uint64_t loadSerial_ = 0;  // a newer load supersedes an older one still pending
  AdRequest lastRequest_;
  ResponseInfo response_;
};

}  // namespace bl

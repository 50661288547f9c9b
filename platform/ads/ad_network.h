// AdNetwork: the stand-in network behind the ad and consent SDK calls.
//
// It decides (seeded, so a run replays) whether a load is served, delivers
// every SDK callback on the main thread in a later frame than the call and
// after the configured latency (real time, so a frozen game still gets its
// ads), and keeps what is on screen: banners, the one full-screen ad and the
// consent dialog. Headless, a full-screen ad closes by itself after `show`
// seconds and the consent form is dismissed at once; in the window they wait
// for their buttons.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "platform/ads/ad_config.h"
#include "platform/ads/ad_screen.h"
#include "platform/ads/ad_types.h"

namespace bl {

class BannerView;
class FullScreenAd;

class AdNetwork : public Module {
 public:
  explicit AdNetwork(AdsConfig config = {});
  ~AdNetwork() override;

  // The installed network of the current runtime, or null.
  static AdNetwork* Get();

  const AdsConfig& Config() const { return config_; }
  void SetConfig(const AdsConfig& config) { config_ = config; }
  // The screen in pixels follows bl::Screen (headless 1280x720); density 1
  // unless set. SetScreen also resizes bl::Screen when a render system runs.
  void SetScreen(float widthPx, float heightPx, float density);
  float ScreenWidthPx() const;
  float ScreenHeightPx() const;
  float ScreenWidthDp() const { return ScreenWidthPx() / density_; }
  float ScreenHeightDp() const { return ScreenHeightPx() / density_; }
  // Whether full-screen ads and the consent form go away by themselves.
  // Default: headless, or when no UI system could show their buttons.
  void SetAutoDismiss(bool autoDismiss) { autoDismiss_ = autoDismiss ? 1 : 0; }
  bool AutoDismiss() const;

  // Runs `fn` on the main thread `delay` real seconds from now, never in this frame.
  void Post(double delay, std::function<void()> fn);
  int PendingCount() const { return static_cast<int>(queue_.size()); }
  // Seeded draws: whether a load of `format` is served, whether a show fails.
  bool Serves(AdFormat format);
  bool ShowFails();
  std::string NextResponseId();
  int64_t NextPaidValue();

  // Full-screen presentation (used by FullScreenAd::Show).
  bool Showing() const { return static_cast<bool>(showing_.ad); }
  const FullScreenAd* ShowingAd() const { return showing_.ad.get(); }
  void Present(std::shared_ptr<FullScreenAd> ad, std::function<void(Reward)> onReward);
  // The card's close button: closes once the countdown is over.
  bool PressClose();
  // A tap on the card itself.
  void PressAd();

  // Consent (used by ConsentInformation / ConsentForm).
  enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
  ConsentStatus Consent() const { return consent_; }
  void SetConsent(ConsentStatus s) { consent_ = s; }
  void OpenConsentForm(std::function<void()> onDismissed);
  bool ConsentFormShowing() const { return static_cast<bool>(consentDismissed_); }
  // The dialog's buttons.
  void AnswerConsent(bool consented);

  // SDK initialisation (used by AdsSdk).
  void Initialize(std::function<void(InitializationStatus)> onComplete);
  bool Initialized() const { return initDone_; }

  // Banners register themselves so the screen can list them.
  void Register(const std::shared_ptr<BannerView>& view);

  AdScreen Screen() const;
  AdRect PlaceBanner(AdSize size, AdPosition position) const;

  void OnStage(Stage stage) override;

 private:
  struct Pending {
    double due;
    int64_t frame;
    uint64_t order;
    std::function<void()> fn;
  };
  struct Presentation {
    std::shared_ptr<FullScreenAd> ad;
    std::function<void(Reward)> onReward;
    double shownAt = 0;
    double endsAt = 0;
  };
  void Deliver();
  void Finish(bool watchedToEnd);

  AdsConfig config_;
  std::mt19937_64 rng_;
  std::vector<Pending> queue_;
  uint64_t nextOrder_ = 0;
  uint64_t nextResponse_ = 1;
  float widthPx_ = 0, heightPx_ = 0, density_ = 1;  // 0: follow bl::Screen
  int autoDismiss_ = -1;                             // -1: decide from the run
  void ShowOverlay();
  Presentation showing_;
  ConsentStatus consent_ = ConsentStatus::Unknown;
  std::function<void()> consentDismissed_;
  std::vector<std::weak_ptr<BannerView>> banners_;
  double initDue_ = -1;
  bool initDone_ = false;
};

// Logs (once while the log holds it) that an SDK call found no ad network installed.
void WarnNoAdNetwork(const char* what);

}  // namespace bl

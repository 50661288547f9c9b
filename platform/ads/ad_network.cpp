/*
 * Simulates an ad SDK on a queue of delayed callbacks. Calls such as Initialize, Present and
 * Finish change state at once and Post their answers; in the Ads stage Deliver takes out what is
 * due and runs it in order. The ad and the consent form on screen are kept in showing_ and
 * consentDismissed_, and Screen() builds a snapshot of them and the live banners for the overlay.
 * Chance outcomes and paid values share one generator, so an added or removed draw changes those
 * after it.
 */
#include "platform/ads/ad_network.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_system.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"

namespace bl {

namespace {
// Slack in seconds for clock comparisons, so rounding in a sum of doubles does not hold back
// something due right now.
constexpr double kAdEpsilon = 1e-6;

const char* CardTitle(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial: return "Interstitial ad";
    case AdFormat::Rewarded: return "Rewarded ad";
    case AdFormat::RewardedInterstitial: return "Rewarded interstitial ad";
    case AdFormat::AppOpen: return "App open ad";
    case AdFormat::Banner: break;
  }
  return "Ad";
}
}  // namespace

void WarnNoAdNetwork(const char* what) {
  constexpr const char* kNoNetwork = " finds no ad network installed; it will never answer";
  // Searches for the fixed tail without `what`, so a warning about one SDK call also silences
  // those about the others.
  if (Log::Contains(LogLevel::Warning, kNoNetwork)) return;
  Log::Warning(std::string("Ad SDK: ") + what + kNoNetwork);
}

// One draw of the run's generator seeds the network, so ad outcomes follow
// the seed but do not shift the game's own random numbers from call to call.
AdNetwork::AdNetwork(AdsConfig config)
    : config_(config), rng_(static_cast<uint64_t>(Random::Range(0, 0x7fffffff))) {}

AdNetwork::~AdNetwork() = default;

AdNetwork* AdNetwork::Get() { return Runtime::Get<AdNetwork>(); }

void AdNetwork::SetScreen(float widthPx, float heightPx, float density) {
  if (widthPx <= 0 || heightPx <= 0 || density <= 0) {
    Log::Error("Ad network: ignored a screen of " + std::to_string(widthPx) + "x" + std::to_string(heightPx) +
               " at density " + std::to_string(density));
    return;
  }
  widthPx_ = widthPx;
  heightPx_ = heightPx;
  density_ = density;
  Screen::SetSize(static_cast<int>(widthPx), static_cast<int>(heightPx));
}

float AdNetwork::ScreenWidthPx() const { return widthPx_ > 0 ? widthPx_ : static_cast<float>(Screen::Width()); }
float AdNetwork::ScreenHeightPx() const { return heightPx_ > 0 ? heightPx_ : static_cast<float>(Screen::Height()); }

bool AdNetwork::AutoDismiss() const {
  // An explicit SetAutoDismiss (0 or 1) wins over the headless and UI checks.
  if (autoDismiss_ >= 0) return autoDismiss_ == 1;
  return App::Headless() || !Runtime::Get<UiSystem>();
}

void AdNetwork::ShowOverlay() {
  if (AdOverlay* overlay = AdOverlay::Ensure()) overlay->Sync();
}

void AdNetwork::Post(double delay, std::function<void()> fn) {
  // The frame number is stored because Deliver skips entries posted in the current frame, even at
  // zero delay. A negative delay counts as zero, and the running order number breaks ties between
  // equal due times.
  queue_.push_back({Time::UnscaledNow() + std::max(delay, 0.0), Time::FrameCount(), nextOrder_++, std::move(fn)});
}

// Certain outcomes return without a draw, so a fill of 0 or 1 does not advance the generator.
bool AdNetwork::Serves(AdFormat format) {
  float fill = config_.Fill(format);
  if (fill >= 1) return true;
  if (fill <= 0) return false;
  return std::uniform_real_distribution<float>(0, 1)(rng_) < fill;
}

bool AdNetwork::ShowFails() {
  if (config_.fail <= 0) return false;
  if (config_.fail >= 1) return true;
  return std::uniform_real_distribution<float>(0, 1)(rng_) < config_.fail;
}

std::string AdNetwork::NextResponseId() { return "standin-" + std::to_string(nextResponse_++); }

int64_t AdNetwork::NextPaidValue() { return std::uniform_int_distribution<int64_t>(1000, 50000)(rng_); }

void AdNetwork::Initialize(std::function<void(InitializationStatus)> onComplete) {
  double now = Time::UnscaledNow();
  // A negative initDue_ means no call has been made yet. Later calls share the first one's
  // deadline: with init = 0.2, a call 0.05 s after the first waits 0.15 s, and one after the
  // deadline is answered in the next delivery of a later frame.
  if (initDue_ < 0) {
    initDue_ = now + config_.init;
    Trace::Emit("ad_sdk", {{"op", "initialize"}});
  }
  Post(initDue_ - now, [this, onComplete = std::move(onComplete)] {
    initDone_ = true;
    if (onComplete) onComplete(InitializationStatus{true, "bluelight stand-in network ready"});
  });
}

void AdNetwork::Present(std::shared_ptr<FullScreenAd> ad, std::function<void(Reward)> onReward) {
  double now = Time::UnscaledNow();
  // Set before ShowOverlay(), which reads it through Screen() to draw the card.
  showing_ = {ad, std::move(onReward), now, now + config_.show};
  ShowOverlay();
  Trace::Emit("ad_sdk", {{"op", "show"}, {"format", AdFormatName(ad->Format())}, {"unit", ad->UnitId()}});
  // The captured ad pointer keeps the ad alive until its events have been raised. When pauseApp is
  // set, the pause comes before the opened event, and Finish lifts it before the closed event.
  Post(0, [this, ad] {
    if (config_.pauseApp) App::NotifyPause(true);
    ad->RaiseOpened();
    ad->RaiseImpression();
    ad->RaisePaid(AdValue{NextPaidValue(), "USD"});
  });
}

// Needs an ad in showing_, which both callers check. The slot is emptied before any callback runs,
// so a closed handler can present the next ad without having it wiped. The reward is given before
// the closed event.
void AdNetwork::Finish(bool watchedToEnd) {
  Presentation p = std::move(showing_);
  showing_ = {};
  Trace::Emit("ad_sdk", {{"op", "close"}, {"format", AdFormatName(p.ad->Format())}, {"watched", watchedToEnd}});
  Post(0, [this, p, watchedToEnd] {
    if (watchedToEnd && p.onReward) p.onReward(Reward{"coins", 10});
    if (config_.pauseApp) App::NotifyPause(false);
    p.ad->RaiseClosed();
  });
}

bool AdNetwork::PressClose() {
  // For an ad shown at 10 s with show = 2, a press at 11 s is refused and one at 12 s closes it.
  if (!showing_.ad || Time::UnscaledNow() + kAdEpsilon < showing_.endsAt) return false;
  Finish(true);
  return true;
}

void AdNetwork::PressAd() {
  if (!showing_.ad) return;
  std::shared_ptr<FullScreenAd> ad = showing_.ad;
  Post(0, [ad] { ad->RaiseClicked(); });
}

void AdNetwork::OpenConsentForm(std::function<void()> onDismissed) {
  consentDismissed_ = std::move(onDismissed);
  Trace::Emit("ad_sdk", {{"op", "consent_form"}});
  if (AutoDismiss()) {
    // Posted, not called, so the dismissal callback cannot run before this method has returned to
    // its caller.
    Post(0, [this] { AnswerConsent(true); });
  } else {
    ShowOverlay();
  }
}

void AdNetwork::AnswerConsent(bool consented) {
  if (!consentDismissed_) return;
  // Moved out and cleared before the call, so the callback may open the form again. The explicit
  // null is needed because a moved-from std::function is not guaranteed to be empty, and emptiness
  // is what marks the form as closed.
  std::function<void()> done = std::move(consentDismissed_);
  consentDismissed_ = nullptr;
  consent_ = ConsentStatus::Obtained;
  Trace::Emit("ad_sdk", {{"op", "consent_answer"}, {"consented", consented}});
  done();
}

void AdNetwork::Register(const std::shared_ptr<BannerView>& view) {
  // Only weak pointers are held, so a banner's life is its owner's business; entries of dead
  // banners are dropped here.
  std::erase_if(banners_, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
  banners_.push_back(view);
  ShowOverlay();
}

AdRect AdNetwork::PlaceBanner(AdSize size, AdPosition position) const {
  float sw = ScreenWidthPx(), sh = ScreenHeightPx();
  // Sizes come in density-independent units and y counts up from the bottom edge. A 320x50 banner
  // at density 2 on a 1280x720 screen is 640x100 pixels; Top puts it at x = 320, y = 620.
  float w = size.width * density_, h = size.height * density_;
  float left = 0, centre = (sw - w) / 2, right = sw - w;
  float top = sh - h, middle = (sh - h) / 2, bottom = 0;
  switch (position) {
    case AdPosition::Top: return {centre, top, w, h};
    case AdPosition::Bottom: return {centre, bottom, w, h};
    case AdPosition::TopLeft: return {left, top, w, h};
    case AdPosition::TopRight: return {right, top, w, h};
    case AdPosition::BottomLeft: return {left, bottom, w, h};
    case AdPosition::BottomRight: return {right, bottom, w, h};
    case AdPosition::Center: return {centre, middle, w, h};
  }
  return {};
}

AdScreen AdNetwork::Screen() const {
  AdScreen s;
  s.widthPx = ScreenWidthPx();
  s.heightPx = ScreenHeightPx();
  s.density = density_;
  for (const auto& w : banners_) {
    std::shared_ptr<BannerView> v = w.lock();
    if (!v || !v->IsOnScreen()) continue;
    s.banners.push_back({v->UnitId(), v->Size(), v->Position(), PlaceBanner(v->Size(), v->Position()),
                         "Ad " + v->Size().Label() + " " + v->UnitId()});
  }
  if (showing_.ad) {
    double left = std::max(0.0, showing_.endsAt - Time::UnscaledNow());
    s.card = FullScreenCard{showing_.ad->Format(), showing_.ad->UnitId(), CardTitle(showing_.ad->Format()), left,
                            left <= kAdEpsilon};
  }
  if (consentDismissed_)
    s.consent = ConsentDialog{"Your privacy",
                              "We and our partners use data to show you ads. Do you agree to personalised ads?"};
  return s;
}

void AdNetwork::Deliver() {
  double now = Time::UnscaledNow();
  int64_t frame = Time::FrameCount();
  // Callbacks may post more; those wait for a later frame.
  std::vector<Pending> due;
  // Due entries leave the queue before any of them runs, because a callback that posts would grow
  // queue_ and invalidate the iterator.
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->frame < frame && it->due <= now + kAdEpsilon) {
      due.push_back(std::move(*it));
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Pending& p : due) {
    // Caught one by one, so a throwing callback does not keep the rest of the batch from running.
    try {
      p.fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("Ad SDK callback failed: ") + e.what());
    } catch (...) {
      Log::Error("Ad SDK callback failed: unknown exception");
    }
  }
}

void AdNetwork::OnStage(Stage stage) {
  if (stage != Stage::Ads) return;
  Deliver();
  // Finish only posts the reward and closed event, so they arrive in a later frame than this one.
  if (showing_.ad && AutoDismiss() && Time::UnscaledNow() + kAdEpsilon >= showing_.endsAt) Finish(true);
}

}  // namespace bl

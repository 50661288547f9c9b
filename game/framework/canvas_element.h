// CanvasElement: an on-screen panel that shows and hides with a timed
// transition, in real time, so panels finish while the game is paused.
//
//   hidden  --Show-->  showing  --showTime-->  shown
//   showing/shown  --Hide-->  hiding  --hideTime-->  hidden (object inactive)
//   hiding  --Show-->  showing (OnFinishHiding never comes for that hide)
//
// Show on a shown panel runs its hooks again; Hide on a hidden panel does
// nothing at all. A timer of 0 s ends one frame later, never inside the call.
// Panels wire themselves to the event bus in Subscribe / Unsubscribe, which
// the CanvasManager above them calls. A panel destroyed on its own before
// its manager takes its subscriptions back itself, so no channel is left
// holding a handler of a destroyed panel.
#pragma once

#include "engine/core/routine.h"
#include "game/framework/base.h"

namespace Korvel::UI {

class CanvasElement : public Core::Base {
 public:
  float showTime = 0;
  float hideTime = 0;

  virtual void Subscribe() {}
  virtual void Unsubscribe() {}
  virtual void OnStartShowing() {}
  virtual void OnFinishShowing() {}
  virtual void OnStartHiding() {}
  virtual void OnFinishHiding() {}

  void Show();
  void InstantShow();
  void Hide();
  void InstantHide();

  bool IsShowTimerRunning() const { return static_cast<bool>(showTimer_); }
  bool IsHideTimerRunning() const { return static_cast<bool>(hideTimer_); }

  // Overrides call CanvasElement::OnDisable / OnDestroy.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class CanvasManager;
  void SubscribeOnce();
  void UnsubscribeOnce();
  void StopTimers();
  bool subscribed_ = false;
  bl::RoutineId showTimer_;
  bl::RoutineId hideTimer_;
};

}  // namespace Korvel::UI

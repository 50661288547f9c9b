/*
 * Runs a panel's transitions as delayed actions whose ids are kept, so that a new Show or Hide can
 * cancel the pending end of the previous one.
 */
#include "game/framework/canvas_element.h"

#include "engine/core/game_object.h"

namespace Korvel::UI {

void CanvasElement::SubscribeOnce() {
  if (subscribed_) return;
  // The flag lets both the manager and the panel's own OnDestroy ask for removal while Unsubscribe
  // runs once.
  subscribed_ = true;
  Subscribe();
}

void CanvasElement::UnsubscribeOnce() {
  if (!subscribed_) return;
  subscribed_ = false;
  Unsubscribe();
}

// Deactivation has stopped the timers with the object's routines.
void CanvasElement::OnDisable() {
  Base::OnDisable();
  showTimer_ = {};
  hideTimer_ = {};
}

void CanvasElement::OnDestroy() { UnsubscribeOnce(); }

void CanvasElement::StopTimers() {
  if (showTimer_) StopRoutine(showTimer_);
  if (hideTimer_) StopRoutine(hideTimer_);
  showTimer_ = {};
  hideTimer_ = {};
}

void CanvasElement::Show() {
  StopTimers();
  // Comes before the timer starts, because the timer is a routine of this object and those stop
  // with deactivation.
  Activate();
  OnStartShowing();
  showTimer_ = DelayAction(
      showTime,
      [this] {
        // Cleared before the hook, so a hook that calls Hide does not try to stop the routine it
        // is running in.
        showTimer_ = {};
        OnFinishShowing();
      },
      true);
}

void CanvasElement::InstantShow() {
  StopTimers();
  Activate();
  OnStartShowing();
  OnFinishShowing();
}

void CanvasElement::Hide() {
  if (!gameObject->ActiveInHierarchy()) return;
  StopTimers();
  OnStartHiding();
  hideTimer_ = DelayAction(
      hideTime,
      [this] {
        hideTimer_ = {};
        OnFinishHiding();
        Deactivate();
      },
      true);
}

void CanvasElement::InstantHide() {
  if (!gameObject->ActiveInHierarchy()) return;
  StopTimers();
  OnStartHiding();
  OnFinishHiding();
  Deactivate();
}

}  // namespace Korvel::UI

/*
 * Ties a plain pause panel's visibility to the game's static events. Unsubscribe mirrors Subscribe
 * line by line; a handler added to one must be added to the other, or it would stay registered
 * after the panel unsubscribes.
 */
#include "content/rigs/range_stand_ins.h"

#include "game/framework/events.h"

namespace content {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void RangePauseOverlay::Subscribe() {
  Events::GamePaused += Bind<&CanvasElement::Show>(this);
  Events::GameResumed += Bind<&CanvasElement::Hide>(this);
  Events::GameReplay += Bind<&CanvasElement::Hide>(this);
  Events::GameLoadHomeScene += Bind<&CanvasElement::Hide>(this);
}

void RangePauseOverlay::Unsubscribe() {
  Events::GamePaused -= Bind<&CanvasElement::Show>(this);
  Events::GameResumed -= Bind<&CanvasElement::Hide>(this);
  Events::GameReplay -= Bind<&CanvasElement::Hide>(this);
  Events::GameLoadHomeScene -= Bind<&CanvasElement::Hide>(this);
}

// Raises the request and leaves the panel showing; GameResumed is what hides it.
void RangePauseOverlay::OnResume() { Events::GameResumeRequested.Call(); }

}  // namespace content

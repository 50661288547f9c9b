/*
 * Shows and hides the pause menu on game events and turns its buttons into requests. The two sides
 * meet only through the bus: a press leaves the menu up until the matching event comes back.
 */
#include "game/shooter/ui/pause.h"

#include "game/framework/events.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void Pause::Subscribe() {
  Events::GamePaused += Bind<&CanvasElement::Show>(this);
  Events::GameResumed += Bind<&CanvasElement::Hide>(this);
  Events::GameLoadHomeScene += Bind<&CanvasElement::Hide>(this);
  Events::GameReplay += Bind<&CanvasElement::Hide>(this);
}

// Takes back the same four pairs as Subscribe; channel and handler must both match, so change the
// two lists together.
void Pause::Unsubscribe() {
  Events::GamePaused -= Bind<&CanvasElement::Show>(this);
  Events::GameResumed -= Bind<&CanvasElement::Hide>(this);
  Events::GameLoadHomeScene -= Bind<&CanvasElement::Hide>(this);
  Events::GameReplay -= Bind<&CanvasElement::Hide>(this);
}

void Pause::OnResume() { Events::GameResumeRequested.Call(); }
void Pause::OnReplay() { Events::GameReplayRequested.Call(); }
void Pause::OnLoadHome() { Events::GameLoadHomeSceneRequested.Call(); }

}  // namespace Brassfire::UI

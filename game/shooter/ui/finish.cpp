/*
 * Turns game events into showing and hiding the end menu, and its button presses into requests. A
 * press does not hide the menu; it stays up until the answering event arrives.
 */
#include "game/shooter/ui/finish.h"

#include "game/framework/events.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void Finish::Subscribe() {
  Events::GameFinished += Bind<&CanvasElement::Show>(this);
  Events::GameLoadHomeScene += Bind<&CanvasElement::Hide>(this);
  Events::GameReplay += Bind<&CanvasElement::Hide>(this);
}

// Mirrors Subscribe pair by pair; a channel added there must be taken back here as well.
void Finish::Unsubscribe() {
  Events::GameFinished -= Bind<&CanvasElement::Show>(this);
  Events::GameLoadHomeScene -= Bind<&CanvasElement::Hide>(this);
  Events::GameReplay -= Bind<&CanvasElement::Hide>(this);
}

void Finish::OnReplay() { Events::GameReplayRequested.Call(); }
void Finish::OnLoadHome() { Events::GameLoadHomeSceneRequested.Call(); }

}  // namespace Brassfire::UI

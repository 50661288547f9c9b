/*
 * Shows a loading panel on replay or return to the home scene and animates its bar, label and
 * label holder together. Showing starts a routine that drives all three from one timer, not from
 * real loading progress.
 */
#include "game/shooter/ui/downloading.h"

#include <string>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "game/framework/base_text.h"
#include "game/framework/events.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void Downloading::Subscribe() {
  Events::GameLoadHomeScene += Bind<&CanvasElement::Show>(this);
  Events::GameReplay += Bind<&CanvasElement::Show>(this);
}

void Downloading::Unsubscribe() {
  Events::GameLoadHomeScene -= Bind<&CanvasElement::Show>(this);
  Events::GameReplay -= Bind<&CanvasElement::Show>(this);
}

void Downloading::OnStartShowing() {
  CanvasElement::OnStartShowing();
  StartRoutine(Progress());
}

bl::Routine Downloading::Progress() {
  for (float t = 0; t < 1; t += bl::Time::DeltaTime()) {
    if (foreground) foreground->SetFillAmount(t);
    // The cast cuts the fraction off: 0.379 reads 37%. The loop ends once t reaches 1, so the
    // label stops at 99% or lower.
    if (progressText) progressText->SetText(std::to_string(static_cast<int>(t * 100)) + "%");
    if (progressTextHolder) progressTextHolder->SetPositionX(t * progressWidth);
    co_await bl::NextFrame();
  }
}

}  // namespace Brassfire::UI

/*
 * Holds the static choice between two control schemes and matches the touch canvas to it.
 * OnFrame() handles the switch key before updating the canvas, so a change shows in the same
 * frame.
 */
#include "game/shooter/ui/control_scheme.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "game/shooter/ui/input_controller.h"

namespace Brassfire {

void ControlScheme::Set(Scheme scheme) {
  if (scheme == current_) return;
  current_ = scheme;
  // Input held under the old scheme would otherwise stay set, as its writer stops.
  InputController::Clear();
  bl::Log::Info(scheme == Scheme::Touch ? "Controls: touch panels (F2: keyboard and mouse)"
                                        : "Controls: keyboard and mouse (F2: touch panels)");
}

void ControlScheme::OnCreate() { ShowTouchCanvas(); }

void ControlScheme::OnFrame() {
  if (bl::Input::GetKeyDown(switchKey)) Set(IsTouch() ? Scheme::Desktop : Scheme::Touch);
  ShowTouchCanvas();
}

void ControlScheme::ShowTouchCanvas() {
  if (touchCanvas && touchCanvas->Enabled() != IsTouch()) touchCanvas->SetEnabled(IsTouch());
}

}  // namespace Brassfire

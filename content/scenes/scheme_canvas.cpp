#include "content/scenes/scheme_canvas.h"

#include "engine/ui/canvas.h"
#include "game/framework/canvas_element.h"

namespace content {

// Taking back a subscription that is not there is harmless, so the
// manager's own unsubscribing at the end stays right either way.
void SchemeCanvas::OnFrame() {
  Draw();
  bool on = Playing();
  if (!panel || on == listening_) return;
  listening_ = on;
  if (on) {
    panel->Subscribe();
    return;
  }
  panel->Hide();
  panel->Unsubscribe();
}

void SchemeCanvas::Draw() {
  if (canvas && canvas->Enabled() != Playing()) canvas->SetEnabled(Playing());
}

}  // namespace content

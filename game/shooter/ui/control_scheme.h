// ControlScheme: which controls play the shooter in this run.
//
// Keyboard and mouse (DesktopInput) by default; F2 switches to the four
// touch panels, worked by the mouse as a finger, and back. The choice lasts
// for the rest of the run and is not stored. Only the scheme in use writes
// the input model: DesktopInput and the panels ask IsDesktop() / IsTouch()
// before their per-frame writes and their button operations, and a change
// of hands puts the input model back to rest.
//
// One component per shooter scene hears the switch key and draws the touch
// canvas only while touch is in use; the panels under it keep showing and
// hiding on their events either way.
#pragma once

#include "engine/core/component.h"
#include "engine/input/key.h"

namespace bl {
class Canvas;
}

namespace Brassfire {

class ControlScheme : public bl::Component {
 public:
  enum class Scheme { Desktop, Touch };

  static Scheme Current() { return current_; }
  static bool IsDesktop() { return current_ == Scheme::Desktop; }
  static bool IsTouch() { return current_ == Scheme::Touch; }
  // Logs the new scheme and clears the input model when it changes.
  static void Set(Scheme scheme);
  // Tests only.
  static void ResetStatics() { current_ = Scheme::Desktop; }

  bl::Canvas* touchCanvas = nullptr;
  bl::Key switchKey = bl::Key::F2;

  void OnCreate() override;
  void OnFrame() override;

 private:
  void ShowTouchCanvas();
  static inline Scheme current_ = Scheme::Desktop;
};

}  // namespace Brassfire

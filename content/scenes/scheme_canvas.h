// SchemeCanvas: draws its canvas only while one control scheme plays, as
// the touch controls are drawn only while touch plays, and lets its panel
// hear the requests only then. The weapon wheels need it: the held key's
// start request must not open the touch wheel unseen (its next tap would
// only close it), nor a tap open the key's wheel. A panel open as its
// scheme goes (F2) closes as its own way of closing would.
#pragma once

#include "engine/core/component.h"
#include "game/shooter/ui/control_scheme.h"

namespace bl {
class Canvas;
}
namespace Korvel::UI {
class CanvasElement;
}

namespace content {

class SchemeCanvas : public bl::Component {
 public:
  bl::Canvas* canvas = nullptr;
  Korvel::UI::CanvasElement* panel = nullptr;
  Brassfire::ControlScheme::Scheme scheme = Brassfire::ControlScheme::Scheme::Desktop;

  void OnCreate() override { Draw(); }
  void OnFrame() override;

 private:
  bool Playing() const { return Brassfire::ControlScheme::Current() == scheme; }
  void Draw();
  bool listening_ = true;  // the panel's manager subscribed it when it was made
};

}  // namespace content

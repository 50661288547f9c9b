// Downloading: the loading panel of a shooter scene, over replay and go-home.
//
// Shown on GameReplay and GameLoadHomeScene, and never hidden: the scene
// change replaces it. It only animates; GameManager loads the scene. Once
// showing, each frame while t < 1 (t counts scaled seconds from 0):
//   1. the bar fills to t;
//   2. the label reads the whole percent of t, "37%";
//   3. the label's holder slides to x = t * progressWidth.
#pragma once

#include "engine/core/routine.h"
#include "game/framework/canvas_element.h"

namespace bl {
class Image;
}

namespace Korvel::Core {
class Base;
}
namespace Korvel::UI {
class BaseText;
}

namespace Brassfire::UI {

class Downloading : public Korvel::UI::CanvasElement {
 public:
  float progressWidth = 550;
  bl::Image* foreground = nullptr;
  Korvel::Core::Base* progressTextHolder = nullptr;
  Korvel::UI::BaseText* progressText = nullptr;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;

 private:
  bl::Routine Progress();
};

}  // namespace Brassfire::UI

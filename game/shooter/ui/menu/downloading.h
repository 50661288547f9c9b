// Downloading (menu): the loading screen that loads the chosen range.
//
// On RequestMenuDownloading(sceneIndex) it shows and runs two sequences side
// by side:
//   1. Progress: t counts scaled seconds from 0; each frame while t < 1 the
//      label reads the whole percent of t ("0%" .. at most "99%") and the bar
//      (0..100) takes the same whole number.
//   2. Load: after 0.1 s the scene with that build index loads in the
//      background, its activation held until it reports 0.9; then it
//      replaces the menu, before or after the label stops.
// An index not in the build list is logged by the scene loader and nothing
// is loaded.
#pragma once

#include "engine/core/routine.h"
#include "game/framework/canvas_element.h"

namespace bl {
class Slider;
class Text;
}  // namespace bl

namespace Brassfire::UI::Menu {

class Downloading : public Korvel::UI::CanvasElement {
 public:
  bl::Slider* progressBar = nullptr;
  bl::Text* progressText = nullptr;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnRequestMenuDownloading(int sceneIndex);

 private:
  bl::Routine Progress();
  bl::Routine LoadLevel(int sceneIndex);
};

}  // namespace Brassfire::UI::Menu

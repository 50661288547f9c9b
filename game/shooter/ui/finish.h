// Finish: the end-of-game menu of a shooter scene.
//
// Shown on GameFinished (the officer died); hidden on GameReplay and
// GameLoadHomeScene, when the loading panel takes over. Replay and Home only
// ask GameManager.
#pragma once

#include "game/framework/canvas_element.h"

namespace Brassfire::UI {

class Finish : public Korvel::UI::CanvasElement {
 public:
  void Subscribe() override;
  void Unsubscribe() override;

  // Bound to the buttons.
  void OnReplay();
  void OnLoadHome();
};

}  // namespace Brassfire::UI

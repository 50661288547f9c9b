// Pause: the pause menu of a shooter scene.
//
// Shown on GamePaused; hidden on GameResumed, GameReplay and
// GameLoadHomeScene. Its buttons only ask: GameManager pauses, resumes,
// replays and goes home, and the loading panel takes over on replay and home.
#pragma once

#include "game/framework/canvas_element.h"

namespace Brassfire::UI {

class Pause : public Korvel::UI::CanvasElement {
 public:
  void Subscribe() override;
  void Unsubscribe() override;

  // Bound to the buttons.
  void OnResume();
  void OnReplay();
  void OnLoadHome();
};

}  // namespace Brassfire::UI

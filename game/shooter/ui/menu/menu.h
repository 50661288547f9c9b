// The shooter menu's screens, a chain driven only by the bus:
//
//   Menu (start) --Play--> WeaponChoose --Play--> LocationChoose --Play--> Downloading
//        \--Settings--> Settings --Back--> Menu
//   WeaponChoose --Back--> Menu;  LocationChoose --Back--> WeaponChoose
//
// Each screen raises the request for the next one and then hides itself; a
// button press first asks for the click sound (MenuSoundManager), except Exit.
//
// Menu: the start screen. Shown when the scene loads and on RequestMenu; its
// three buttons scale in one after another (0, 0.15 and 0.3 s, 0.3 s each).
#pragma once

#include "game/framework/canvas_element.h"

namespace Korvel::UI {
class BaseButton;
}

namespace Brassfire::UI::Menu {

class Menu : public Korvel::UI::CanvasElement {
 public:
  Korvel::UI::BaseButton* playButton = nullptr;
  Korvel::UI::BaseButton* settingsButton = nullptr;
  Korvel::UI::BaseButton* exitButton = nullptr;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;

  // Bound to the buttons.
  void OnPlay();
  void OnSettings();
  // Quits the game, without the click sound.
  void OnExit();
};

}  // namespace Brassfire::UI::Menu

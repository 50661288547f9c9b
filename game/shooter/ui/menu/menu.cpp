/*
 * Shows the start screen and turns each button press into a bus request or a quit. Play and
 * Settings raise the next screen's request before hiding this one, so neither needs a pointer to
 * the other screen.
 */
#include "game/shooter/ui/menu/menu.h"

#include "engine/core/app.h"
#include "game/framework/base_button.h"
#include "game/framework/events.h"

namespace Brassfire::UI::Menu {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void Menu::Subscribe() {
  Events::SceneLoaded += Bind<&CanvasElement::Show>(this);
  Events::RequestMenu += Bind<&CanvasElement::Show>(this);
}

void Menu::Unsubscribe() {
  Events::SceneLoaded -= Bind<&CanvasElement::Show>(this);
  Events::RequestMenu -= Bind<&CanvasElement::Show>(this);
}

void Menu::OnStartShowing() {
  CanvasElement::OnStartShowing();
  // The animations overlap: settings starts when play is halfway through, exit starts as play
  // ends, and the last is done at 0.6 s.
  if (playButton) playButton->AnimateScaleShow(0, 0.3f);
  if (settingsButton) settingsButton->AnimateScaleShow(0.15f, 0.3f);
  if (exitButton) exitButton->AnimateScaleShow(0.3f, 0.3f);
}

void Menu::OnPlay() {
  Events::MenuClickSound.Call();
  Events::RequestMenuWeapon.Call();
  Hide();
}

void Menu::OnSettings() {
  Events::MenuClickSound.Call();
  Events::RequestMenuSettings.Call();
  Hide();
}

void Menu::OnExit() { bl::App::Quit(); }

}  // namespace Brassfire::UI::Menu

// "Shooter_Menu": the shooting range's own menu. The start screen leads to
// the settings or to the weapon preview, then the choice of range and its
// loading screen; "Main menu" goes back to the game's main menu.
#include <functional>
#include <string>
#include <vector>

#include "content/kit/menu_media.h"
#include "content/kit/menu_widgets.h"
#include "content/kit/scene_kit.h"
#include "content/kit/shooter_media.h"
#include "content/kit/sound_kit.h"
#include "content/kit/ui_kit.h"
#include "content/rigs/shooter_weapons.h"
#include "content/scenes/scenes.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/app/shooter_menu_home.h"
#include "game/framework/framework.h"
#include "game/shooter/ui/menu/menus.h"
#include "game/shooter/ui/menu_sound_manager.h"

namespace content {

namespace {

using bl::GameObject;
using kit::kGreen;
using kit::kRed;
namespace Menu = Brassfire::UI::Menu;

// A screen of the menu: a panel over the whole canvas with its title.
template <class Screen>
Screen* MenuScreen(GameObject* canvas, const std::string& name, const std::string& title) {
  // The screen's component sits on the panel itself, so a builder reaches the panel again through
  // the returned component's gameObject. The panel's name is also part of the paths given to
  // DesktopKeys, as in "Canvas/Settings/Back"; renaming one means changing both.
  GameObject* panel = kit::Panel(canvas, name, kit::kPanel);
  kit::Label(panel, "Title", title, kit::kTop, {0, -110}, {900, 70}, 52, bl::Color::Hex(0x5ab0ff));
  return panel->AddComponent<Screen>();
}

// The object is named "Back" on each screen that uses this, because the Escape list in
// BuildShooterMenu finds the buttons by that name under their screens.
bl::Button* BackButton(GameObject* panel, std::function<void()> onClick) {
  return kit::MakeButton(panel, "Back", "Back", kit::kBottomLeft, {140, 60}, {220, 64}, std::move(onClick));
}

// The previous and next arrows either side of what a chooser shows.
void Arrows(GameObject* panel, float y, float x, std::function<void()> previous, std::function<void()> next) {
  // x is each arrow's distance from the middle, not the gap between them: the weapon screen's 330
  // puts them at -330 and 330, outside its 400 wide picture.
  kit::MakeButton(panel, "Previous", "<", kit::kCentre, {-x, y}, {100, 100}, std::move(previous));
  kit::MakeButton(panel, "Next", ">", kit::kCentre, {x, y}, {100, 100}, std::move(next));
}

// The buttons hold plain pointers to the menu component and to home, so both must last as long as
// the buttons can be clicked. The menu sits on the buttons' own parent panel; home sits on a
// separate object and has to be made before this runs.
void StartScreen(GameObject* canvas, ShooterMenuHome* home) {
  auto* menu = MenuScreen<Menu::Menu>(canvas, "Menu", "SHOOTING RANGE");
  GameObject* p = menu->gameObject;
  menu->playButton = kit::ScaleButton(p, "Play", "PLAY", kit::kCentre, {0, 60}, {360, 100}, [menu] { menu->OnPlay(); },
                                      kGreen);
  menu->settingsButton =
      kit::ScaleButton(p, "Settings", "Settings", kit::kCentre, {0, -70}, {300, 80}, [menu] { menu->OnSettings(); });
  menu->exitButton =
      kit::ScaleButton(p, "Exit", "Exit", kit::kCentre, {0, -180}, {300, 80}, [menu] { menu->OnExit(); }, kRed);
  // This click goes past the menu component straight to home, so it raises the click sound itself
  // first. The name Main_Menu is the last target of the Escape list.
  kit::MakeButton(p, "Main_Menu", "Main menu", kit::kBottomLeft, {180, 60}, {300, 64}, [home] {
    Korvel::Events::MenuClickSound.Call();
    home->Main_Menu();
  });
}

// A settings row: its label on the left, the control named `name` right of it.
constexpr float kLabelX = -260, kControlX = 120;
// The label's object gets "_Label" after its name, which leaves the plain name free for the
// control beside it. At 360 wide round -260 it ends at -80, and a slider of 360 round 120 begins
// at -60, so the two stay 20 apart.
void RowLabel(GameObject* p, const std::string& name, const std::string& label, float y) {
  kit::Label(p, name + "_Label", label, kit::kCentre, {kLabelX, y}, {360, 50}, 32);
}
bl::Slider* SliderRow(GameObject* p, const std::string& name, const std::string& label, float y, float min, float max,
                      std::function<void()> onChanged) {
  RowLabel(p, name, label, y);
  return kit::SliderBar(p, name, kit::kCentre, {kControlX, y}, {360, 36}, min, max, std::move(onChanged));
}

// The sliders cover the stored defaults (30 and 14) with room either way.
void SettingsScreen(GameObject* canvas) {
  // The change callbacks carry no value, so each control is also stored in the settings component,
  // where its handler can read it.
  auto* settings = MenuScreen<Menu::Settings>(canvas, "Settings", "Settings");
  GameObject* p = settings->gameObject;
  RowLabel(p, "AutoShoot", "Auto-shoot", 120);
  // The 152 lines the box up with the sliders' left ends: its middle is at 120 - 152 = -32, and
  // half of 56 further left is -60, the same as 120 - 180 for a slider.
  settings->autoShootToggle = kit::CheckBox(p, "AutoShoot", kit::kCentre, {kControlX - 152, 120}, 56,
                                            [settings] { settings->OnAutoshootValueChanged(); });
  settings->touchpadSensitivitySlider = SliderRow(p, "Sensitivity", "Camera speed", 20, 5, 60,
                                                  [settings] { settings->OnTouchpadSensitivityChanged(); });
  settings->touchpadAimingSensitivitySlider =
      SliderRow(p, "AimingSensitivity", "Aiming camera speed", -80, 2, 30,
                [settings] { settings->OnTouchpadAimingSensitivityChanged(); });
  BackButton(p, [settings] { settings->OnBack(); });
}

// The previews are stacked on one spot and all start hidden, so showing a weapon means switching
// one object on. They go into the chooser's list in the order of kWeapons, which is therefore the
// order the list offers.
void WeaponScreen(GameObject* canvas) {
  auto* choose = MenuScreen<Menu::WeaponChoose>(canvas, "WeaponChoose", "Choose your weapon");
  GameObject* p = choose->gameObject;
  kit::Picture(p, "Stand", "circle", kit::kCentre, {0, 40}, {300, 300}, bl::Color::Hex(0x0f2140))->hitTest = false;
  for (const WeaponFigures& w : kWeapons) {
    const std::string tag(w.tag);
    // The weapon's sound name also picks its icon, so a new entry in kWeapons needs a picture
    // under that same name.
    bl::Image* preview =
        kit::Picture(p, "Preview_" + tag, kit::picture::WeaponIcon(w.sound), kit::kCentre, {0, 40}, {400, 200});
    preview->hitTest = false;
    // The tag says which weapon a preview stands for; the object's name is only a label with the
    // tag in it.
    preview->gameObject->tag = tag;
    preview->gameObject->SetActive(false);  // until the screen shows it
    choose->weapons.push_back(preview->gameObject);
  }
  choose->infoText = kit::Label(p, "Info", "", kit::kCentre, {0, -150}, {600, 56}, 40, kit::kGoldText);
  Arrows(p, 40, 330, [choose] { choose->OnPrevious(); }, [choose] { choose->OnNext(); });
  // Shown as "Next" but named "Play", since the Return list in BuildShooterMenu looks for
  // "Canvas/WeaponChoose/Play".
  kit::MakeButton(p, "Play", "Next", kit::kBottom, {0, 70}, {300, 80}, [choose] { choose->OnPlay(); }, kGreen);
  BackButton(p, [choose] { choose->OnBack(); });
}

void LocationScreen(GameObject* canvas) {
  auto* choose = MenuScreen<Menu::LocationChoose>(canvas, "LocationChoose", "Choose a location");
  GameObject* p = choose->gameObject;
  // Starts with the first location's picture, so it already agrees with the first entry of the
  // list below.
  choose->locationImage = kit::Picture(p, "Picture", kit::kLocationRange1, kit::kCentre, {0, 30}, {480, 270});
  choose->locationImage->hitTest = false;
  choose->locationInfoText = kit::Label(p, "Info", "", kit::kCentre, {0, -150}, {1000, 50}, 30);
  // Each entry ties a picture to a scene index and a line of text. The index is looked up by name
  // while the screen is built, so a renamed range scene must be renamed here too.
  choose->locations = {
      {kit::kLocationRange1, bl::Scenes::IndexOf("Range_1"),
       "The yard: six kinds of ground, cover to crouch behind, a ledge up the slope"},
      {kit::kLocationRange2, bl::Scenes::IndexOf("Range_2"),
       "The street block: shops and flats round a car park, a car to drive"},
  };
  Arrows(p, 30, 360, [choose] { choose->OnPrevious(); }, [choose] { choose->OnNext(); });
  kit::MakeButton(p, "Play", "PLAY", kit::kBottom, {0, 70}, {300, 80}, [choose] { choose->OnPlay(); }, kGreen);
  BackButton(p, [choose] { choose->OnBack(); });
}

// The bar is an ordinary slider used as a display: it runs from 0 to 100 so a percentage can be
// set on it directly, and its empty callback means that nothing here listens to its changes.
void LoadingScreen(GameObject* canvas) {
  auto* loading = MenuScreen<Menu::Downloading>(canvas, "Downloading", "Loading the range");
  GameObject* p = loading->gameObject;
  loading->progressText = kit::Label(p, "Progress", "0%", kit::kCentre, {0, 50}, {300, 60}, 44);
  loading->progressBar = kit::SliderBar(p, "ProgressBar", kit::kCentre, {0, -30}, {600, 30}, 0, 100, {});
  // The player must not be able to drag the progress.
  loading->progressBar->interactable = false;
  loading->progressBar->wholeNumbers = true;
  // The bar's own figures would only repeat the label.
  loading->progressBar->GetComponent<kit::SliderFill>()->figures->gameObject->SetActive(false);
}

}  // namespace

// The media are registered before anything that shows a picture or plays a sound by name. Home
// comes before the screens because the start screen's button keeps its pointer.
void BuildShooterMenu(bl::Scene& /*scene*/) {
  kit::RegisterMenuMedia();
  kit::RegisterShooterMedia();
  kit::MenuCamera(bl::Color::Hex(0x0d1a30));

  GameObject* sound = GameObject::Create("MenuSoundManager");
  sound->AddComponent<Brassfire::MenuSoundManager>()->clickSource =
      kit::Sound(sound, "Click_Sound", "click", false, 0.5f, false);

  // Going back to the main menu waits behind its own overlay, over every screen.
  GameObject* over = kit::Canvas("Overlay", 30);
  GameObject* overlay = kit::Panel(over, "Loading_Main", bl::Color(0, 0, 0, 0.85f));
  kit::Label(overlay, "Text", "Loading...", kit::kCentre, {0, 0}, {600, 60}, 44);
  // Hidden from the start; home is given the pointer just below and needs it to bring the overlay
  // up.
  overlay->SetActive(false);
  auto* home = GameObject::Create("ShooterMenuHome")->AddComponent<ShooterMenuHome>();
  home->overlay = overlay;

  GameObject* canvas = kit::Canvas("Canvas");
  kit::Panel(canvas, "Background", bl::Color::Hex(0x0d1a30));
  StartScreen(canvas, home);
  SettingsScreen(canvas);
  WeaponScreen(canvas);
  LocationScreen(canvas);
  LoadingScreen(canvas);
  canvas->AddComponent<Korvel::UI::CanvasManager>();

  // Escape goes one screen back (from the start screen: to the main menu);
  // Return goes on.
  kit::DesktopKeys({
      {{"Escape"},
       {"Canvas/Settings/Back", "Canvas/WeaponChoose/Back", "Canvas/LocationChoose/Back", "Canvas/Menu/Main_Menu"}},
      {{"Return"}, {"Canvas/WeaponChoose/Play", "Canvas/LocationChoose/Play"}},
  });
}

}  // namespace content

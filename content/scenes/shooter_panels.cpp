/*
 * Builds the panels that come up over a running shooting range: pause, defeat and loading.
 * GamePanel makes the shaded panel with its title and component, and the buttons call straight
 * into that component. BuildPauseAndLoadingPanels adds two of the panels to a canvas it is given
 * and leaves the canvas manager and the keys to its caller. BuildShooterPanels makes its own
 * canvas, fills it with all three, and then adds the manager, the Return key and the weapon
 * wheels.
 */
#include "content/scenes/range_parts.h"

#include <string>

#include "content/kit/menu_widgets.h"
#include "content/kit/scene_kit.h"
#include "content/kit/ui_kit.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/framework/framework.h"
#include "game/shooter/ui/downloading.h"
#include "game/shooter/ui/finish.h"
#include "game/shooter/ui/pause.h"

namespace content {

namespace {

using bl::GameObject;

// Not quite opaque, so the range still shows faintly behind a panel.
const bl::Color kShade = bl::Color::Hex(0x0b1628, 0.88f);

template <class Panel>
Panel* GamePanel(GameObject* canvas, const std::string& name, const std::string& title, bl::Color titleColor) {
  GameObject* panel = kit::Panel(canvas, name, kShade);
  kit::Label(panel, "Title", title, kit::kTop, {0, -170}, {900, 110}, 84, titleColor);
  return panel->AddComponent<Panel>();
}

void PausePanel(GameObject* canvas) {
  auto* pause = GamePanel<Brassfire::UI::Pause>(canvas, "Pause", "PAUSED", bl::Color::White());
  GameObject* p = pause->gameObject;
  kit::MakeButton(p, "Resume", "Resume", kit::kCentre, {0, 20}, {300, 84}, [pause] { pause->OnResume(); }, kit::kGreen);
  kit::MakeButton(p, "Replay", "Replay", kit::kCentre, {-170, -100}, {300, 76}, [pause] { pause->OnReplay(); });
  kit::MakeButton(p, "Home", "Home", kit::kCentre, {170, -100}, {300, 76}, [pause] { pause->OnLoadHome(); }, kit::kRed);
}

void FinishPanel(GameObject* canvas) {
  auto* finish = GamePanel<Brassfire::UI::Finish>(canvas, "Finish", "OFFICER DOWN", bl::Color::Hex(0xff6b5a));
  GameObject* p = finish->gameObject;
  kit::Label(p, "Text", "The range is yours to try again.", kit::kCentre, {0, 60}, {900, 50}, 34);
  // Replay and Home are 300 wide with their middles at -170 and 170, which leaves 40 between them.
  kit::MakeButton(p, "Replay", "Replay", kit::kCentre, {-170, -60}, {300, 84}, [finish] { finish->OnReplay(); },
                  kit::kGreen);
  kit::MakeButton(p, "Home", "Home", kit::kCentre, {170, -60}, {300, 84}, [finish] { finish->OnLoadHome(); },
                  kit::kRed);
}

// The bar runs 550 wide; the percentage rides above its filled end.
void LoadingPanel(GameObject* canvas) {
  auto* loading = GamePanel<Brassfire::UI::Downloading>(canvas, "Downloading", "LOADING", bl::Color::White());
  GameObject* p = loading->gameObject;
  // Must equal the bar's width on the next line; change the two together.
  loading->progressWidth = 550;
  loading->foreground = kit::ProgressBar(p, "Bar", kit::kCentre, {0, -40}, {550, 28});
  // Hung on the parent of the filled part, not on the filled part itself, so the figures are not
  // resized along with it. The anchor is the parent's top left corner, 34 up.
  GameObject* holder = kit::Rect(loading->foreground->transform->Parent()->gameObject, "Progress", {0, 1}, {0, 34},
                                 {120, 40});
  loading->progressTextHolder = holder->AddComponent<Korvel::Core::Base>();
  kit::Label(holder, "Text", "0%", kit::kCentre, {0, 0}, {120, 40}, 30);
  // The text component goes on the label made just above, found by its name. The result is used at
  // once, so the two names must stay the same.
  loading->progressText = holder->transform.Find("Text")->gameObject->AddComponent<Korvel::UI::BaseText>();
}

}  // namespace

void BuildPauseAndLoadingPanels(GameObject* canvas) {
  PausePanel(canvas);
  LoadingPanel(canvas);
}

void BuildShooterPanels() {
  // Order 20 puts the panels above the weapon wheels, whose canvases use 15. The canvas's name
  // begins the key paths below.
  GameObject* canvas = kit::Canvas("Shooter_Panels", 20);
  PausePanel(canvas);
  FinishPanel(canvas);
  LoadingPanel(canvas);
  canvas->AddComponent<Korvel::UI::CanvasManager>();
  // Return takes the panel's first choice, as on the other games' panels.
  kit::DesktopKeys({{{"Return"}, {"Shooter_Panels/Pause/Resume", "Shooter_Panels/Finish/Replay"}}});
  BuildWeaponWheels();
}

}  // namespace content

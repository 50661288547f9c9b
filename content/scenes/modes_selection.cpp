// "Modes_Selection": where the parking list's back button leads. It takes
// the player back to the main menu, on to either mode's level list, or to
// the shooting range's menu.
#include "content/kit/ui_kit.h"
#include "content/scenes/scenes.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "game/app/modes_selection.h"

namespace content {

void BuildModesSelection(bl::Scene& /*scene*/) {
  kit::MenuCamera(bl::Color::Hex(0x0d1a30));
  auto* modes = bl::GameObject::Create("ModesSelection")->AddComponent<ModesSelection>();
  bl::GameObject* canvas = kit::Canvas("Canvas");
  kit::Label(canvas, "Title", "Choose a mode", kit::kTop, {0, -100}, {800, 60}, 48);
  kit::MakeButton(canvas, "Police_Chase", "Police Chase", kit::kCentre, {-400, 20}, {360, 130},
                  [modes] { modes->Police_Chase(); }, bl::Color::Hex(0x2d6cdf));
  kit::MakeButton(canvas, "Car_Parking", "Car Parking", kit::kCentre, {0, 20}, {360, 130},
                  [modes] { modes->Car_Parking(); }, bl::Color::Hex(0x7a4fd6));
  kit::MakeButton(canvas, "Shooting_Range", "Shooting range", kit::kCentre, {400, 20}, {360, 130},
                  [modes] { modes->Shooting_Range(); }, bl::Color::Hex(0xb8602d));
  kit::MakeButton(canvas, "Main_Menu", "Main menu", kit::kBottomLeft, {180, 60}, {300, 64},
                  [modes] { modes->Main_Menu(); });
  kit::DesktopKeys({{{"Escape"}, {"Canvas/Main_Menu"}}});
}

}  // namespace content

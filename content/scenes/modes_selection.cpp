// "Modes_Selection": where the parking list's back button leads. Both modes
// are chosen from the main menu, so this screen takes the player back there.
#include "content/kit/ui_kit.h"
#include "content/scenes/scenes.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "game/framework/store_keys.h"

namespace content {

void BuildModesSelection(bl::Scene& /*scene*/) {
  kit::MenuCamera(bl::Color::Hex(0x0d1a30));
  bl::GameObject* canvas = kit::Canvas("Canvas");
  kit::Label(canvas, "Title", "Choose a mode", kit::kTop, {0, -100}, {800, 60}, 48);
  kit::Label(canvas, "Hint", "Police Chase and Car Parking wait in the main menu.", kit::kCentre, {0, 60},
             {1000, 50}, 28);
  kit::MakeButton(canvas, "Main", "Main menu", kit::kCentre, {0, -60}, {360, 90},
                  [] { bl::Scenes::Load(SceneNames::Main); });
  kit::DesktopKeys({{{"Escape", "Return"}, {"Canvas/Main"}}});
}

}  // namespace content

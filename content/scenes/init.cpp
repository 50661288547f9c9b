#include "content/kit/ads_kit.h"
#include "content/kit/ui_kit.h"
#include "content/scenes/scenes.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "game/ads/ads.h"
#include "game/app/app.h"

namespace content {

// The first scene of a run: the ad service, the consent check and the
// initialiser that moves on to "SP0".
void BuildInit(bl::Scene& /*scene*/) {
  kit::MenuCamera(bl::Color::Hex(0x0b1d3a));

  // The ad service lives on from here for the whole run.
  kit::AdService();
  bl::GameObject::Create("AdIlizer")->AddComponent<AdIlizer>();

  bl::GameObject* canvas = kit::Canvas("Canvas");
  kit::Panel(canvas, "Background", bl::Color::Hex(0x0b1d3a));
  kit::Label(canvas, "Logo", "BLUELIGHT", kit::kCentre, {0, 60}, {900, 140}, 110, bl::Color::Hex(0x5ab0ff));
  kit::Label(canvas, "Tagline", "Police Chase", kit::kCentre, {0, -40}, {900, 60}, 40);
  kit::Label(canvas, "LoadingText", "Loading...", kit::kBottom, {0, 60}, {600, 50}, 30);
}

}  // namespace content

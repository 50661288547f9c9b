// The short startup scenes between the first scene and the privacy gate.
#include "content/kit/ui_kit.h"
#include "content/scenes/scenes.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/app/app.h"

namespace content {

namespace {
// What the startup overlay brings in: a slowly turning police light.
bl::ObjectTemplate Beacon() {
  // Only a recipe: the function adds the base and the lamp to whatever root it is handed. It
  // captures nothing, so the template can be kept long after this call has returned.
  return {"Beacon", [](bl::GameObject& root) {
            bl::MeshObject(&root, "Base", bl::PrimitiveMesh::Cylinder, {}, {1.2f, 0.3f, 1.2f}, bl::Color::Hex(0x333333),
                           "beacon_base");
            bl::MeshObject(&root, "Lamp", bl::PrimitiveMesh::Sphere, {0, 0.6f, 0}, bl::Vector3::One(),
                           bl::Color::Hex(0x2f7bff), "beacon_lamp");
          }};
}
}  // namespace

void BuildSP0(bl::Scene& /*scene*/) {
  // The camera is placed here because this scene's controller is given a mesh template to work
  // with; the other two startup scenes build only a canvas and leave the camera where the kit puts
  // it.
  kit::MenuCamera(bl::Color::Hex(0x10233f))->transform.SetPosition({0, 1, -5});
  bl::GameObject* canvas = kit::Canvas("Canvas");
  kit::Label(canvas, "Title", "BLUELIGHT", kit::kTop, {0, -160}, {900, 120}, 90, bl::Color::Hex(0x5ab0ff));
  kit::Label(canvas, "Studio", "a Bluelight team game", kit::kBottom, {0, 40}, {700, 40}, 24);
  bl::GameObject* loading = kit::Panel(canvas, "Loading_Startup", bl::Color(0, 0, 0, 0.35f));
  kit::Label(loading, "Text", "Preparing the city...", kit::kCentre, {0, -200}, {800, 50}, 32);
  loading->SetActive(false);

  bl::GameObject* controller = bl::GameObject::Create("SP_000");
  controller->AddComponent<SP_000>();
  auto* s = controller->AddComponent<S>();
  // Both fields are filled in after the component has been added, so they do not have these values
  // yet while it is being constructed.
  s->Template = Beacon();
  s->Loading_Startup = loading;
}

// The scene has no buttons or keys of its own; what happens next is up to the component added
// last.
void BuildSP1(bl::Scene& /*scene*/) {
  kit::MenuCamera(bl::Color::Hex(0x10233f));
  bl::GameObject* canvas = kit::Canvas("Canvas");
  kit::Label(canvas, "LoadingText", "Loading...", kit::kCentre, {0, 0}, {600, 60}, 36);
  bl::GameObject::Create("SP_1111111")->AddComponent<SP_1111111>();
}

void BuildPP(bl::Scene& /*scene*/) {
  kit::MenuCamera(bl::Color::Hex(0x14284a));
  bl::GameObject* canvas = kit::Canvas("Canvas");
  // Made before the buttons because both of them keep this pointer, and on an object outside the
  // canvas.
  auto* gate = bl::GameObject::Create("P_P")->AddComponent<P_P>();
  kit::Panel(canvas, "Background", bl::Color::Hex(0x14284a));
  // Put together from a rectangle and an image, since a kit panel covers the whole canvas and the
  // card is a fixed 900 by 520.
  bl::GameObject* card = kit::Rect(canvas, "Card", kit::kCentre, {0, 20}, {900, 520});
  card->AddComponent<bl::Image>()->color = bl::Color::Hex(0x1f3b66);
  kit::Label(card, "Title", "Privacy Policy", kit::kTop, {0, -50}, {800, 60}, 44);
  kit::Label(card, "Body",
             "Bluelight keeps your progress and settings on this device.\n"
             "Ads may use an advertising identifier. Read the full policy,\n"
             "then accept to play.",
             kit::kCentre, {0, 30}, {820, 200}, 26);
  // Two buttons 320 wide at -200 and 200 leave 80 between them.
  kit::MakeButton(card, "Open_Link", "Read the policy", kit::kBottom, {-200, 80}, {320, 70},
                  [gate] { gate->Open_Link("https://bluelight.example/privacy"); }, bl::Color::Hex(0x3a5f94));
  kit::MakeButton(card, "Accepted", "Accept", kit::kBottom, {200, 80}, {320, 70}, [gate] { gate->Accepted(); },
                  bl::Color::Hex(0x2e9e5b));
  bl::GameObject* loading = kit::Panel(canvas, "Loading", bl::Color(0, 0, 0, 0.75f));
  kit::Label(loading, "Text", "Loading...", kit::kCentre, {0, 0}, {600, 60}, 40);
  gate->Loading = loading;
  // The accept button hangs under the card, so its path must name the card too.
  kit::DesktopKeys({{{"Return"}, {"Canvas/Card/Accepted"}}});
}

}  // namespace content

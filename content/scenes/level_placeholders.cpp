// Stand-in level until the parking scene is built: a lot with a
// sign, the level number, and a working Home button.
#include <string>

#include "content/kit/ui_kit.h"
#include "content/scenes/scenes.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "game/app/app.h"
#include "game/framework/store_keys.h"

namespace content {

namespace {
// Builds the whole scene in code: a camera looking down at the origin, a ground plane, a sign and
// a canvas. `level` counts from zero and is shown one higher, so level 0 reads as level 1.
void Placeholder(const std::string& title, int level) {
  bl::GameObject* cam = bl::GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<bl::Camera>();
  cam->transform.SetPosition({0, 6, -12});
  cam->transform.LookAt({0, 0, 0});
  auto* ground = bl::GameObject::Create("Ground")->AddComponent<bl::MeshRenderer>();
  ground->mesh = bl::PrimitiveMesh::Plane;
  ground->SetMaterial({"asphalt", bl::Color::Hex(0x3a3d42), ""});
  ground->transform->SetLocalScale({40, 1, 40});
  auto* sign = bl::GameObject::Create("Sign")->AddComponent<bl::MeshRenderer>();
  sign->SetMaterial({"sign", bl::Color::Hex(0x2d6cdf), ""});
  // The sign is 2 high and centred at y = 1, so with a mesh of unit size its foot rests on the
  // ground.
  sign->transform->SetPosition({0, 1, 0});
  sign->transform->SetLocalScale({4, 2, 0.2f});
  bl::GameObject* canvas = kit::Canvas("Canvas");
  kit::Label(canvas, "Title", title + " - level " + std::to_string(level + 1), kit::kTop, {0, -60}, {900, 60}, 44);
  kit::MakeButton(canvas, "Home", "Home", kit::kTopLeft, {130, -60}, {200, 70},
                  [] { bl::Scenes::Load(SceneNames::Main); });
}
}  // namespace

// The level is read from a static member, so this scene needs no level list object of its own.
void BuildParkingPlaceholder(bl::Scene& /*scene*/) {
  Placeholder("Car Parking", LevelSelection_Police_CarParking::LevelNo);
}

}  // namespace content

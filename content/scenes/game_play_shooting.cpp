#include "content/scenes/game_play_shooting.h"

#include <string>

#include "content/kit/scene_kit.h"
#include "content/kit/ui_kit.h"
#include "content/scenes/game_play_props.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/chase/chase.h"

namespace content {

namespace {

using bl::Color;
using bl::GameObject;
using bl::PrimitiveMesh;

constexpr int kLevels = 5;

// Posed on the car itself: the figure stands out by the driver's door.
GameObject* StandingOfficer() {
  GameObject* standing = GameObject::Create("Char_Main2");
  bl::MeshObject(standing, "Body", PrimitiveMesh::Capsule, {-2.0f, 0.9f, 0.3f}, {0.55f, 0.75f, 0.4f},
                 Color::Hex(0x1f3a93), "uniform");
  standing->transform.SetPosition({0, -50, 0});
  return standing;
}

// The dummies stand in for the soldiers (level 1 needs five kills, the
// others two): a row across the road per level.
void Dummies(Game_PLay* gm, TargetPractice* practice) {
  for (int l = 0; l < kLevels; ++l) {
    GameObject* enemies = GameObject::Create("Enemy_Shoot_" + std::to_string(l));
    int dummies = l == 1 ? 5 : 3;
    for (int i = 0; i < dummies; ++i) {
      GameObject* dummy = bl::MeshObject(enemies, "Target_" + std::to_string(i), PrimitiveMesh::Capsule,
                                         {1.6f * (i - (dummies - 1) * 0.5f), 0.9f, 0}, {0.6f, 0.9f, 0.6f},
                                         Color::Hex(0xc0392b), "dummy");
      dummy->AddComponent<bl::CapsuleCollider>();
      practice->targets.emplace_back(dummy);
    }
    enemies->SetActive(false);
    gm->Enemy_Shoot.push_back(enemies);
  }
}

// Tapping the screen fires through that point; a hint and the hit count on top.
void ShootingControls(Game_PLay* gm, GameObject* canv1, GameObject* canv2, TargetPractice* practice) {
  GameObject* hintBack = kit::Rect(canv1, "Hint_Back", kit::kTop, {0, -165}, {820, 110});
  auto* backImage = hintBack->AddComponent<bl::Image>();
  backImage->color = Color(0, 0, 0, 0.45f);
  backImage->hitTest = false;  // taps go through to the shooting area
  kit::Label(canv1, "Text", "Tap the red targets to shoot them", kit::kTop, {0, -140}, {800, 50}, 34);
  practice->hits = kit::Label(canv1, "Hits", "Hits: 0", kit::kTop, {0, -190}, {400, 44}, 30, kit::kGold);
  kit::MakeButton(canv2, "Game_Pause", "II", kit::kTopLeft, {60, -120}, {80, 70}, [gm] { gm->Game_Pause(); });
}

}  // namespace

void BuildShootingPhase(Game_PLay* gm, GameObject* canv1, GameObject* canv2, int level) {
  GameObject* charMain = GameObject::Create("Char_Main");
  charMain->SetActive(false);
  gm->Char_Main = charMain;
  gm->Char_Main2 = StandingOfficer();
  auto* stand = charMain->AddComponent<ShootingStandIn>();
  stand->camera = gm->Cam_Shoot;
  stand->officer = &gm->Char_Main2->transform;
  GameObject* shootArea = kit::Panel(canv1, "Shoot_Area", Color(0, 0, 0, 0.01f));
  auto* practice = shootArea->AddComponent<TargetPractice>();
  practice->camera = gm->Cam_Shoot;
  Dummies(gm, practice);
  stand->targets = &gm->Enemy_Shoot[level]->transform;
  ShootingControls(gm, canv1, canv2, practice);
}

}  // namespace content

// A soldier shot dead falls as a ragdoll and lets go of his rifle and
// helmet, drawn in a real window once he lies still. Needs a display; ctest
// runs it under xvfb-run (GlDrawUnderXvfb); the picture is left as
// soldier_ragdoll.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/rigs/soldier.h"
#include "engine/anim/anim.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "game/framework/framework.h"
#include "game/shooter/shooter.h"
#include "tests/support/gl_window_fixture.h"

namespace {

using namespace bl;

class GlDrawSoldierTest : public bltest::GlWindowTest {
 protected:
  void SetUp() override {
    GlWindowTest::SetUp();
    if (!Ready()) return;
    rt->AddModule<Tweens>();
    rt->AddModule<Physics>();
    rt->AddModule<Animation>();
    Korvel::ResetStatics();
    Brassfire::ResetShooterStatics();
    Brassfire::ShooterLayers::Install();
  }
  void TearDown() override {
    bltest::GlWindowTest::TearDown();
    Korvel::ResetStatics();
    Brassfire::ResetShooterStatics();
  }
};

TEST_F(GlDrawSoldierTest, AShotSoldierFallsAsARagdollAndDropsHisRifle) {
  Ground("concrete", Color::Hex(0x9a9a94));
  content::SoldierPlan plan;
  plan.name = "Shot";
  rt->BeginBatch();
  content::Soldier s = content::BuildSoldier(plan);
  rt->EndBatch();
  rt->Run(30, 1.0 / 60);
  s.enemy->ApplyBulletDamage(34, s.rig.head->TransformPoint({0, 0.12f, 0}), content::kHeadMultiplier);
  rt->Run(180, 1.0 / 60);

  Vector3 chest = s.rig.chest->Position();
  EXPECT_LT(chest.y, 0.4f) << "lying down";
  EXPECT_LT(s.weapon->transform->Position().y, 0.3f) << "the rifle on the ground";
  EXPECT_EQ(s.weapon->transform->Parent(), nullptr);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  Vector3 eye = chest + Vector3{2.2f, 2.4f, -2.2f};
  cam->transform.SetPositionAndRotation(eye, Quaternion::LookRotation(chest - eye));
  auto* camera = cam->AddComponent<Camera>();
  camera->background = Color::Hex(0x87a9c9);
  rt->Step(1.0 / 60);

  std::vector<uint8_t> pixels = Shoot("soldier_ragdoll.png");
  // The olive uniform where the chest lies: more green than blue.
  Vector3 p = camera->WorldToScreenPoint(s.rig.chest->TransformPoint({0, 0.12f, 0}));
  int x = std::clamp(static_cast<int>(p.x), 0, window.Width() - 1);
  int y = std::clamp(static_cast<int>(p.y), 0, window.Height() - 1);
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(window.Width()) + static_cast<size_t>(x)) * 3;
  EXPECT_GT(pixels[i + 1], pixels[i + 2] + 10) << int(pixels[i]) << "," << int(pixels[i + 1]) << "," << int(pixels[i + 2]);
}

}  // namespace

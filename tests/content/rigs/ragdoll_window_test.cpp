// A running officer let go as a ragdoll, drawn in a real window once it lies
// on the ground. Needs a display; ctest runs it under xvfb-run
// (GlDrawUnderXvfb); the picture is left as ragdoll_on_the_ground.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/rigs/ragdoll.h"
#include "engine/anim/anim.h"
#include "engine/physics/physics.h"
#include "tests/support/gl_window_fixture.h"

namespace {

using namespace bl;

class GlDrawRagdollTest : public bltest::GlWindowTest {
 protected:
  // The base SetUp runs first because Ready() and rt are used right after it. When the window is
  // not ready, the modules are left out.
  void SetUp() override {
    GlWindowTest::SetUp();
    if (!Ready()) return;
    rt->AddModule<Physics>();
    rt->AddModule<Animation>();
  }
};

TEST_F(GlDrawRagdollTest, ARagdollLiesOnTheGround) {
  Ground("asphalt", Color::Hex(0x6b6f73));

  GameObject* officer = GameObject::Create("Officer");
  content::RigOptions options;
  options.attachVisual = [](GameObject& mesh, const content::RigPart& part) {
    auto* r = mesh.AddComponent<MeshRenderer>();
    r->mesh = part.shape == content::RigPart::Shape::Box      ? PrimitiveMesh::Cube
              : part.shape == content::RigPart::Shape::Sphere ? PrimitiveMesh::Sphere
                                                              : PrimitiveMesh::Capsule;
    r->SetMaterial({part.bone, part.color, ""});
  };
  content::CharacterRig rig = content::BuildCharacterRig(*officer, options);
  content::BoneBodies ragdoll = content::AddRagdoll(*officer, 9);
  rig.animator->SetFloat("Forward", 1);
  rig.animator->SetBool("IsRun", true);
  // Thirty steps of 1/60 s carry him 30 x 5/60 = 2.5 units along z while the run plays, so the
  // ragdoll starts from a running pose, not from rest.
  for (int i = 0; i < 30; ++i) {
    officer->transform.Translate({0, 0, 5.0f / 60}, true);
    rt->Step(1.0 / 60);
  }
  // The animator goes off before the bodies are freed; left on, it would go on posing the bones
  // that physics now has to move. A kinematic body ignores gravity, so clearing the flag on each
  // one is what lets him fall.
  rig.animator->SetEnabled(false);
  for (Rigidbody* rb : officer->GetComponentsInChildren<Rigidbody>()) rb->isKinematic = false;
  rt->Run(180, 1.0 / 60);

  Vector3 chest = rig.chest->Position();
  EXPECT_LT(chest.y, 0.4f) << "lying down";
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  Vector3 eye = chest + Vector3{2.0f, 2.5f, -2.0f};
  cam->transform.SetPositionAndRotation(eye, Quaternion::LookRotation(chest - eye));
  auto* camera = cam->AddComponent<Camera>();
  camera->background = Color::Hex(0x87a9c9);
  rt->Step(1.0 / 60);

  std::vector<uint8_t> pixels = Shoot("ragdoll_on_the_ground.png");
  // The police-blue shirt where the chest lies, the grey ground beside the body.
  auto at = [&](Vector3 world) {
    // Clamping keeps the index inside the picture even when the point projects off screen. A pixel
    // takes three bytes, row by row: in a window 640 wide, x 10 and y 2 give (2 x 640 + 10) x 3 =
    // 3870. The values come back as ints so that a failure prints numbers, not characters.
    Vector3 s = camera->WorldToScreenPoint(world);
    int x = std::clamp(static_cast<int>(s.x), 0, window.Width() - 1);
    int y = std::clamp(static_cast<int>(s.y), 0, window.Height() - 1);
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(window.Width()) + static_cast<size_t>(x)) * 3;
    return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2]};
  };
  std::vector<int> shirt = at(rig.chest->TransformPoint({0, 0.12f, 0}));
  EXPECT_GT(shirt[2], shirt[0] + 40) << shirt[0] << "," << shirt[1] << "," << shirt[2];
  // Adding -chest.y brings the point down to height 0, 1.2 units to the side of the chest.
  std::vector<int> asphalt = at(chest + Vector3{1.2f, -chest.y, 0});
  EXPECT_LT(std::abs(asphalt[2] - asphalt[0]), 30) << asphalt[0] << "," << asphalt[1] << "," << asphalt[2];
  EXPECT_EQ(ragdoll.bodies.size(), 11u);
}

}  // namespace

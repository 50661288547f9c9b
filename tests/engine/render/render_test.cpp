/*
 * Exercises cameras, materials and renderers against a headless runtime that has only the render
 * system added by this fixture. The camera tests turn screen pixels into rays and world points
 * back into pixels, so each direction checks the other, and then cover which camera is chosen as
 * main. The renderer test steps whole frames and reads what the null renderer counted. Expected
 * pixel values rest on the default 1280 by 720 screen unless a test sets its own size.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "tests/support/fixture.h"

namespace {

class RenderTest : public bltest::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    rt->AddModule<bl::RenderSystem>();
  }
  // The default tag is the one Camera::Main() looks for; pass another tag for a camera that must
  // never be chosen. The camera starts at depth 0.
  bl::Camera* MakeCamera(const char* name, const char* tag = "MainCamera") {
    auto* o = bl::GameObject::Create(name);
    o->tag = tag;
    return o->AddComponent<bl::Camera>();
  }
};

TEST_F(RenderTest, RayThroughTheScreenCentreIsTheCameraForward) {
  auto* cam = MakeCamera("Cam");
  cam->transform->SetPosition({1, 2, 3});
  cam->transform->SetEulerAngles({30, 45, 0});
  bl::Ray r = cam->ScreenPointToRay({640, 360});
  bl::Vector3 f = cam->transform->Forward();
  EXPECT_NEAR(bl::Vector3::Dot(r.direction, f), 1.0f, 1e-5f);
  // Rays start on the near plane, not at the camera's position, so the expected origin is nearClip
  // units along the forward axis.
  bl::Vector3 expectedOrigin = bl::Vector3{1, 2, 3} + f * cam->nearClip;
  EXPECT_NEAR((r.origin - expectedOrigin).Magnitude(), 0, 1e-4f);

  // And world-to-screen sends points back where they came from.
  bl::Vector3 world = r.GetPoint(10);
  bl::Vector3 s = cam->WorldToScreenPoint(world);
  EXPECT_NEAR(s.x, 640, 1e-2f);
  EXPECT_NEAR(s.y, 360, 1e-2f);
  bl::Ray corner = cam->ScreenPointToRay({1280, 720});
  bl::Vector3 back = cam->WorldToScreenPoint(corner.GetPoint(5));
  EXPECT_NEAR(back.x, 1280, 1e-2f);
  EXPECT_NEAR(back.y, 720, 1e-2f);
  EXPECT_GT(back.z, 0);
  // The top edge is half the vertical field of view above the forward axis.
  bl::Ray top = cam->ScreenPointToRay({640, 720});
  EXPECT_NEAR(bl::Vector3::Angle(top.direction, f), cam->fieldOfView * 0.5f, 1e-2f);
  EXPECT_LT(cam->WorldToScreenPoint(cam->transform->Position() - f).z, 0);  // behind
}

TEST_F(RenderTest, ScreenSizeDefaultsToHeadlessAndIsSettable) {
  EXPECT_EQ(bl::Screen::Width(), 1280);
  EXPECT_EQ(bl::Screen::Height(), 720);
  bl::Screen::SetSize(800, 600);
  // Sizes that are not positive leave the old one in place, so the screen stays 800 by 600 and its
  // centre is (400, 300).
  bl::Screen::SetSize(0, -5);  // ignored
  EXPECT_EQ(bl::Screen::Width(), 800);
  auto* cam = MakeCamera("Cam");
  EXPECT_NEAR(bl::Vector3::Dot(cam->ScreenPointToRay({400, 300}).direction, bl::Vector3::Forward()), 1, 1e-5f);
}

TEST_F(RenderTest, MainCameraIsTheEnabledTaggedOneOfHighestDepth) {
  EXPECT_EQ(bl::Camera::Main(), nullptr);
  auto* other = MakeCamera("Minimap", "Untagged");
  other->depth = 5;
  auto* a = MakeCamera("Cam_Car");
  auto* b = MakeCamera("Cam_Shoot");
  b->depth = -1;
  auto* twin = MakeCamera("Cam_Twin");  // same depth as a, enabled later
  auto* weapon = MakeCamera("Weapon_Camera", "Untagged");
  weapon->depth = 9;
  weapon->clearFlags = bl::CameraClear::DepthOnly;
  // The untagged cameras at depths 5 and 9 do not count. Among the tagged ones a and twin tie at 0
  // above b at -1, and the one enabled first wins.
  EXPECT_EQ(bl::Camera::Main(), a);
  b->depth = 1;
  EXPECT_EQ(bl::Camera::Main(), b);
  b->SetEnabled(false);
  EXPECT_EQ(bl::Camera::Main(), a);
  a->SetEnabled(false);
  EXPECT_EQ(bl::Camera::Main(), twin);
  a->SetEnabled(true);  // enabled again: now after the twin
  EXPECT_EQ(bl::Camera::Main(), twin);
  twin->gameObject->SetActive(false);
  a->gameObject->SetActive(false);
  EXPECT_EQ(bl::Camera::Main(), nullptr);
  a->gameObject->SetActive(true);
  // Only enabled cameras on active objects are listed, whatever their tag: b is disabled and the
  // twin's object is inactive, which leaves a, other and weapon in order of depth.
  auto all = bl::Camera::AllCameras();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], a);  // depth 0, 5, 9
  EXPECT_EQ(all[2], weapon);
}

TEST_F(RenderTest, ViewportAndNearClipShapeTheView) {
  auto* cam = MakeCamera("Right_Half");
  // The rect is in fractions of the screen: x from 0.5 to 1 covers pixels 640 to 1280 at full
  // height, so the centre is (960, 360).
  cam->rect = {0.5f, 0, 0.5f, 1};
  cam->transform->SetEulerAngles({0, 90, 0});
  bl::Vector3 f = cam->transform->Forward();
  // The viewport's centre, not the screen's, looks straight ahead.
  EXPECT_NEAR(bl::Vector3::Dot(cam->ScreenPointToRay({960, 360}).direction, f), 1, 1e-5f);
  bl::Vector3 s = cam->WorldToScreenPoint(f * 10);
  EXPECT_NEAR(s.x, 960, 1e-2f);
  EXPECT_NEAR(s.y, 360, 1e-2f);
  // Its own edges are half the field of view off the axis, up and sideways by its own aspect.
  EXPECT_NEAR(bl::Vector3::Angle(cam->ScreenPointToRay({960, 720}).direction, f), 30, 1e-2f);
  bl::Vector3 edge = cam->WorldToScreenPoint(cam->ScreenPointToRay({1280, 360}).GetPoint(4));
  EXPECT_NEAR(edge.x, 1280, 1e-2f);
  bl::Matrix4x4 p = cam->Projection();
  // The ratio of the two scale terms is the viewport's width over its height, 640 by 720, not the
  // screen's 1280 by 720.
  EXPECT_NEAR(p.At(1, 1) / p.At(0, 0), 640.0f / 720.0f, 1e-4f);

  struct Case {
    float nearClip, farClip, wantNear;
  };
  // A near distance below 0.01 is raised to 0.01, negative ones included. With near 50 beyond far
  // 20, the result is 10, half the far distance.
  for (const Case& c : {Case{0.01f, 1000, 0.01f}, Case{0.001f, 1000, 0.01f}, Case{-1, 1000, 0.01f},
                        Case{50, 20, 10}}) {
    cam->nearClip = c.nearClip;
    cam->farClip = c.farClip;
    EXPECT_FLOAT_EQ(cam->NearClip(), c.wantNear) << c.nearClip;
    EXPECT_GT(cam->FarClip(), cam->NearClip());
  }
  // The left edge is 0.9 * 1280 = 1152. Half a screen of width would be 640 pixels, but only 1280
  // - 1152 = 128 remain; in height, 720 - 648 = 72.
  cam->rect = {0.9f, 0.9f, 0.5f, 0.5f};  // runs off the screen: cut at its edge
  bl::Rect px = cam->PixelRect();
  EXPECT_NEAR(px.x, 1152, 1e-3f);
  EXPECT_NEAR(px.width, 128, 1e-3f);
  EXPECT_NEAR(px.height, 72, 1e-3f);
}

TEST_F(RenderTest, MaterialsSwapAndTheNullRendererSeesEnabledMeshes) {
  auto* o = bl::GameObject::Create("Obstacle");
  auto* m = o->AddComponent<bl::MeshRenderer>();
  m->mesh = bl::PrimitiveMesh::Cylinder;
  m->SetMaterial({"Red", bl::Color::Red(), "flag_0"});
  EXPECT_EQ(m->MainTexture(), bl::Textures::Find("flag_0"));
  m->SetMaterial({"Blink", bl::Color::White(), "missing_tex"});
  EXPECT_EQ(m->MainTexture(), nullptr);
  EXPECT_EQ(m->GetMaterial().name, "Blink");
  EXPECT_EQ(bl::Log::Count("missing_tex"), 1);

  auto* line = bl::GameObject::Create("Aim")->AddComponent<bl::LineRenderer>();
  line->SetPositionCount(2);
  // With two points the valid indexes are 0 and 1. The bad call is logged, and the line is still
  // drawn in the next frame.
  line->SetPosition(5, {1, 1, 1});
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "point 5 is outside 0..1"));
  Step();
  // This is a reference, so the checks after the second Step read the new counts without fetching
  // it again.
  const auto& null = rt->GetModule<bl::RenderSystem>()->Null();
  EXPECT_EQ(null.lastMeshes, 1u);
  EXPECT_EQ(null.lastLines, 1u);
  m->SetEnabled(false);
  Step();
  EXPECT_EQ(null.lastMeshes, 0u);
  EXPECT_EQ(null.frames, 2);
}

TEST_F(RenderTest, GeneratedTexturesHaveTheirPatterns) {
  const bl::Texture* flag = bl::Textures::Find("flag_0");
  ASSERT_NE(flag, nullptr);
  // Both pixels are in row 32, so they differ by column alone; the next check stays in column 0,
  // where the colour must not change.
  EXPECT_NE(flag->Pixel(0, 32), flag->Pixel(63, 32));  // vertical stripes differ left to right
  EXPECT_EQ(flag->Pixel(0, 0), flag->Pixel(0, 63));
  const bl::Texture* circle = bl::Textures::Find("circle");
  EXPECT_EQ(circle->Pixel(0, 0).a, 0.0f);
  EXPECT_EQ(circle->Pixel(32, 32).a, 1.0f);
  EXPECT_NE(bl::Textures::Find("avatar_3"), nullptr);
  EXPECT_EQ(bl::Textures::Resolve("", "x"), nullptr);
  // None of the lookups above may log, unlike the lookup of a missing texture name in the previous
  // test.
  EXPECT_TRUE(bl::Log::Lines().empty());
}

}  // namespace

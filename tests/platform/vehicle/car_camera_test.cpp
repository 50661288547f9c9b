#include "platform/vehicle/car_camera.h"

#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "tests/platform/vehicle/car_fixture.h"

namespace {

using bl::Vector3;

class CarCameraTest : public bltest::CarTest {
 protected:
  void Build() {
    BuildCar();
    cam = bl::BuildCarCamera(nullptr, "cam_car", car.controller);
  }
  Vector3 CamPos() const { return cam->transform->Position(); }
  Vector3 CarPos() const { return car.root->transform.Position(); }
  bl::CarCamera* cam = nullptr;
};

TEST_F(CarCameraTest, FollowsBehindSmoothlyAndLooksAtTheCar) {
  Build();
  Drive(0.1);
  // First frame: straight to its spot behind the car.
  EXPECT_NEAR(CamPos().z, CarPos().z - cam->rig.distance, 0.05f);
  EXPECT_NEAR(CamPos().y, CarPos().y + cam->rig.height, 0.05f);
  EXPECT_EQ(bl::Camera::Main(), cam->GetComponent<bl::Camera>());
  Key("W", true);
  Drive(5);
  // Into a turn the camera swings round late...
  Key("D", true);
  Drive(0.5);
  auto behind = [&] {
    Vector3 toCar = CarPos() - CamPos();
    return Vector3::Angle(Vector3(toCar.x, 0, toCar.z), car.root->transform.Forward());
  };
  EXPECT_GT(behind(), 1);
  EXPECT_LT(behind(), 30);
  Key("D", false);
  Drive(2);
  // ...and is back behind the car once it runs straight.
  EXPECT_LT(behind(), 3);
  Vector3 toCar = CarPos() - CamPos();
  Vector3 fwd = car.root->transform.Forward();
  EXPECT_GT(Vector3::Dot(toCar.Normalized(), fwd), 0.8f);  // behind the car after the turn
  EXPECT_NEAR(Vector3(toCar.x, 0, toCar.z).Magnitude(), cam->rig.distance, 0.5f);
  // The car is well inside the view, which looks the way it drives.
  EXPECT_LT(Vector3::Angle(cam->transform->Forward(), toCar), 25);
  Vector3 look = cam->transform->Forward(), v = car.body->Velocity();
  EXPECT_LT(Vector3::Angle(Vector3(look.x, 0, look.z), Vector3(v.x, 0, v.z)), 3);
}

TEST_F(CarCameraTest, DoesNotPassThroughAWallBehindTheCar) {
  Build();
  bl::GameObject* wall = bl::GameObject::Create("Wall");
  wall->transform.SetPosition({0, 2, -4});
  wall->AddComponent<bl::BoxCollider>()->size = {20, 6, 0.5f};
  bl::DebugDraw::SetEnabled(true);
  Drive(0.5);
  EXPECT_TRUE(cam->Blocked());
  EXPECT_GT(CamPos().z, -4 + 0.25f);  // on the car's side of the wall
  // The debug view shows the wall ray in red, ending where the camera is.
  const auto& rays = rt->GetModule<bl::RenderSystem>()->Null().debugLines;
  ASSERT_EQ(rays.size(), 1u);
  EXPECT_EQ(rays[0].color, bl::Color::Red());
  EXPECT_LT(Vector3::Distance(rays[0].to, CamPos()), 0.01f);
  EXPECT_LT(CamPos().z, CarPos().z);
  // Driving away from the wall frees the view.
  Key("W", true);
  Drive(4);
  EXPECT_FALSE(cam->Blocked());
  EXPECT_EQ(rays[0].color, bl::Color::Green());
}

// A wall whose top the thin line from the car to the camera would just clear
// still counts (the camera has a size): the camera rises over it, keeps its
// distance and sees the car, rather than sitting in the wall's top.
TEST_F(CarCameraTest, RisesOverAWallTopThatALineWouldClear) {
  Build();
  Drive(0.1);
  Vector3 car0 = CarPos();
  float wallZ = car0.z - 4;
  // Where the line from the look point to the camera crosses the wall, less a little.
  float lineY = car0.y + cam->rig.lookHeight + (cam->rig.height - cam->rig.lookHeight) * 4 / cam->rig.distance;
  float top = lineY - 0.15f;
  bl::GameObject* wall = bl::GameObject::Create("Wall");
  wall->transform.SetPosition({car0.x, top - 3, wallZ});
  auto* box = wall->AddComponent<bl::BoxCollider>();
  box->size = {20, 6, 0.5f};
  Drive(1);
  Vector3 look = CarPos() + Vector3{0, cam->rig.lookHeight, 0};
  EXPECT_TRUE(bl::Physics::OverlapSphere(CamPos(), cam->rig.radius * 0.5f).empty());
  EXPECT_FALSE(bl::Physics::SphereCast(CamPos(), 0.2f, (look - CamPos()).Normalized(), nullptr,
                                       Vector3::Distance(CamPos(), look) - 1.5f));
  EXPECT_GT(Vector3::Distance(CamPos(), CarPos()), cam->rig.distance * 0.75f);
  EXPECT_GT(CamPos().y, top + cam->rig.radius);
}

}  // namespace

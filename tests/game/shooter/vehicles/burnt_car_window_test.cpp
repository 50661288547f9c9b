// A sedan drawn in a real window before and after it explodes: the
// fireball, then a charred body under smoke. Needs a display; ctest runs it
// under xvfb-run (GlDrawUnderXvfb); the pictures are left as
// car_explosion_fireball.png and car_after_explosion.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/kit/shooter_media.h"
#include "content/rigs/drivable_cars.h"
#include "engine/fx/fx.h"
#include "engine/physics/physics.h"
#include "game/shooter/vehicles/vehicles.h"
#include "tests/support/gl_window_fixture.h"

namespace {

using namespace bl;

class GlDrawBurntCarTest : public bltest::GlWindowTest {
 protected:
  void SetUp() override {
    GlWindowTest::SetUp();
    if (!Ready()) return;
    rt->AddModule<Physics>();
    rt->AddModule<FxSystem>();
    kit::RegisterShooterMedia();
  }
};

TEST_F(GlDrawBurntCarTest, AnExplodedCarIsCharredUnderSmoke) {
  Ground("asphalt", Color::Hex(0x6b6f73));
  rt->BeginBatch();
  Brassfire::Vehicle* car =
      content::BuildDrivableCar(nullptr, "Sedan", content::DrivableCarKind::Sedan, {}, 60, Color::Hex(0xa8322d));
  rt->EndBatch();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  Vector3 eye{-1.5f, 2.4f, -5.0f};
  cam->transform.SetPositionAndRotation(eye, Quaternion::LookRotation(Vector3{0, 0.9f, 0} - eye));
  auto* camera = cam->AddComponent<Camera>();
  camera->background = Color::Hex(0x87a9c9);
  rt->Run(30, 1.0 / 60);

  // The door below the window line, on the side in view.
  auto at = [&](const std::vector<uint8_t>& pixels) {
    Vector3 s = camera->WorldToScreenPoint(car->transform->TransformPoint({0.87f, 0.05f, 0.4f}));
    int x = std::clamp(static_cast<int>(s.x), 0, window.Width() - 1);
    int y = std::clamp(static_cast<int>(s.y), 0, window.Height() - 1);
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(window.Width()) + static_cast<size_t>(x)) * 3;
    return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2]};
  };
  std::vector<int> paint = at(Shoot("car_before_explosion.png"));
  EXPECT_GT(paint[0], paint[2] + 60) << "red paint: " << paint[0] << "," << paint[1] << "," << paint[2];

  car->GetComponent<Brassfire::VehicleHP>()->Explode();
  rt->Run(8, 1.0 / 60);
  Shoot("car_explosion_fireball.png");
  rt->Run(150, 1.0 / 60);
  std::vector<int> burnt = at(Shoot("car_after_explosion.png"));
  EXPECT_LT(burnt[0], 90) << "charred: " << burnt[0] << "," << burnt[1] << "," << burnt[2];
  EXPECT_LT(std::abs(burnt[0] - burnt[2]), 30) << "no paint left";
}

}  // namespace

// A runtime with every module the car package uses, a long flat floor and
// helpers to drive and to press on-screen controls.
#pragma once

#include <string>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "tests/support/fixture.h"

namespace bltest {

// Base for tests that need a car. Call BuildCar before BuildControls, Kmh or Yaw, since they all
// use the car it stores.
class CarTest : public RuntimeTest {
 protected:
  static constexpr double kStep = 0.02;

  void SetUp() override {
    // Creates rt, which the module calls below need.
    RuntimeTest::SetUp();
    // The control mode is not part of the runtime, so it is reset before and after each test to
    // keep one test's choice out of the next.
    bl::CarSettings::Reset();
    rt->AddModule<bl::InputSystem>();
    rt->AddModule<bl::RenderSystem>();
    rt->AddModule<bl::UiSystem>();
    rt->AddModule<bl::Physics>();
    rt->AddModule<bl::AudioSystem>();
  }
  void TearDown() override {
    bl::CarSettings::Reset();
    RuntimeTest::TearDown();
  }

  void BuildFloor() {
    bl::GameObject* floor = bl::GameObject::Create("Floor");
    // The box is 1 m thick, so its centre at -0.5 puts the top surface at y 0, the default height
    // of the car.
    floor->transform.SetPosition({0, -0.5f, 0});
    floor->AddComponent<bl::BoxCollider>()->size = {3000, 1, 3000};
  }
  bl::PoliceCar BuildCar(bl::Vector3 at = {0, 0, 0}) {
    // Each call lays its own floor, so a test that builds a second car in the same scene gets a
    // second floor too.
    BuildFloor();
    car = bl::BuildPoliceCar(nullptr, "Police_Car", at, bl::Quaternion::Identity());
    return car;
  }
  bl::CarControlsUi BuildControls() {
    bl::GameObject* o = bl::GameObject::Create("UI_Game");
    o->layer = bl::Layers::kUI;
    o->AddComponent<bl::UiRect>();
    auto* c = o->AddComponent<bl::Canvas>();
    c->scaleWithScreen = false;
    c->Refresh();
    controls = bl::BuildCarControls(o, car.controller);
    return controls;
  }
  // One fixed step per frame.
  void Drive(double seconds) { rt->Run(static_cast<int>(seconds / kStep + 0.5), kStep); }
  // Metres per second to km/h; negative while the car rolls backwards.
  float Kmh() const { return car.controller->ForwardSpeed() * 3.6f; }
  float Yaw() const { return car.root->transform.EulerAngles().y; }
  static bl::Vector2 Centre(const bl::Component* c) {
    // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (100, 100) and
    // (200, 160) give (150, 130).
    bl::Vector3 corners[4];
    bl::UiRect::Of(c->gameObject)->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  void Key(const char* name, bool down) { bl::Input::FeedKey(name, down); }

  bl::PoliceCar car;
  bl::CarControlsUi controls;
};

}  // namespace bltest

#include "platform/vehicle/car_controls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/vehicle/car_fixture.h"

namespace {

using bl::Input;
using bl::MobileController;
using bl::Vector2;

class CarControlsTest : public bltest::CarTest {
 protected:
  void Build(int mode) {
    bl::CarSettings::SetMobileController(mode);
    BuildCar();
    BuildControls();
    Step();  // canvas laid out, mode shown
  }
  float Steer() const { return car.controller->LastInput().steer; }
  float YawSigned() const { return bl::Mathf::DeltaAngle(0, Yaw()); }
  void PressGas() { Input::FeedPointerDown(1, Centre(controls.gas)); }
};

TEST_F(CarControlsTest, TouchButtonsDriveAndSteer) {
  Build(0);
  EXPECT_TRUE(controls.controls->touchGroup->ActiveSelf());
  EXPECT_FALSE(controls.controls->wheelGroup->ActiveSelf());
  PressGas();
  Input::FeedPointerDown(2, Centre(controls.right));
  Drive(3);
  EXPECT_GT(Kmh(), 10);
  EXPECT_FLOAT_EQ(Steer(), 1);
  float yaw = YawSigned();
  EXPECT_GT(yaw, 10);
  // Sliding the thumb off the arrow keeps it held until lifted.
  Input::FeedPointerMove(2, {640, 400});
  Drive(0.2);
  EXPECT_FLOAT_EQ(Steer(), 1);
  Input::FeedPointerUp(2, {640, 400});
  Input::FeedPointerDown(3, Centre(controls.left));
  Drive(3);
  EXPECT_FLOAT_EQ(Steer(), -1);
  EXPECT_LT(YawSigned(), yaw - 10);
  Input::FeedPointerUp(3, Centre(controls.left));
  Input::FeedPointerUp(1, Centre(controls.gas));
  // The brake pedal brakes, then reverses.
  Input::FeedPointerDown(4, Centre(controls.brake));
  Drive(0.1);
  EXPECT_FLOAT_EQ(car.controller->LastInput().throttle, -1);
  EXPECT_GT(car.wheels[0]->brakeTorque, 1000);
  Drive(8);
  EXPECT_LT(Kmh(), -5);
}

TEST_F(CarControlsTest, GyroSteersFromTiltOrTheMouseOnADesktop) {
  Build(1);
  EXPECT_TRUE(controls.controls->gyroGroup->ActiveSelf());
  EXPECT_FALSE(controls.controls->touchGroup->ActiveSelf());
  PressGas();
  Drive(1);
  EXPECT_EQ(Steer(), 0);  // flat device, mouse untouched: straight on
  Input::FeedTilt({0.5f, -0.866f, 0});  // rolled 30 degrees right
  Drive(2);
  EXPECT_FLOAT_EQ(Steer(), 1);
  EXPECT_GT(YawSigned(), 10);
  // A desktop has no tilt: the mouse's x steers.
  Input::FeedTilt({0, 0, -1});
  Input::FeedMouseMove({100, 360});
  Drive(0.1);
  EXPECT_LT(Steer(), -0.8f);
  Input::FeedMouseMove({640, 360});
  Drive(0.1);
  EXPECT_EQ(Steer(), 0);
  // The left/right arrows steer too.
  Input::FeedKey("Right", true);
  Drive(0.1);
  EXPECT_FLOAT_EQ(Steer(), 1);
}

TEST_F(CarControlsTest, SteeringWheelTurnsByDraggingAndSpringsBack) {
  Build(2);
  EXPECT_TRUE(controls.controls->wheelGroup->ActiveSelf());
  PressGas();
  Vector2 c = Centre(controls.wheel);
  // A quarter turn clockwise, top to right, in small moves.
  Input::FeedPointerDown(5, c + Vector2{0, 100});
  for (int i = 1; i <= 9; ++i) {
    float a = i * 10 * bl::kDeg2Rad;
    Input::FeedPointerMove(5, c + Vector2{100 * std::sin(a), 100 * std::cos(a)});
  }
  EXPECT_NEAR(controls.wheel->Angle(), 90, 0.5f);
  Drive(3);
  EXPECT_NEAR(Steer(), 0.5f, 0.01f);
  EXPECT_GT(YawSigned(), 10);
  // The drawn wheel turns clockwise (negative about the screen's z).
  EXPECT_NEAR(bl::Mathf::DeltaAngle(0, controls.wheel->transform->LocalEulerAngles().z), -90, 1);
  // Beyond the stop it does not turn further.
  for (int i = 10; i <= 400; i += 10) {
    float a = i * bl::kDeg2Rad;
    Input::FeedPointerMove(5, c + Vector2{100 * std::sin(a), 100 * std::cos(a)});
  }
  EXPECT_FLOAT_EQ(controls.wheel->Angle(), controls.wheel->maxAngle);
  Input::FeedPointerUp(5, c);
  Drive(1);
  EXPECT_EQ(controls.wheel->Angle(), 0);
  EXPECT_EQ(Steer(), 0);
}

TEST_F(CarControlsTest, KeyboardDrivesWhateverTheMode) {
  for (int mode = 0; mode <= 2; ++mode) {
    if (mode > 0) {
      TearDown();
      SetUp();
    }
    Build(mode);
    Input::FeedKey("W", true);
    Input::FeedKey("A", true);
    Drive(3);
    EXPECT_GT(Kmh(), 10) << "mode " << mode;
    EXPECT_LT(YawSigned(), -10) << "mode " << mode;
  }
}

TEST_F(CarControlsTest, ModeKeepsItsValueAcrossASceneLoadAndSwitchesTheLayout) {
  bl::CarControls* seen = nullptr;
  auto scene = [&](bl::Scene&) {
    BuildCar();
    BuildControls();
    seen = controls.controls;
  };
  rt->SetBuildList({{"Main", scene}, {"Game_Play", scene}});
  rt->LoadNow(0);
  Step();
  bl::CarSettings::SetMobileController(2);  // chosen in the menu
  bl::Scenes::Load("Game_Play");
  Step(2);
  EXPECT_EQ(bl::CarSettings::Mobile(), MobileController::SteeringWheel);
  EXPECT_EQ(seen->ShownMode(), MobileController::SteeringWheel);
  EXPECT_TRUE(seen->wheelGroup->ActiveSelf());
  EXPECT_FALSE(seen->touchGroup->ActiveSelf());
  // A mode change while an arrow is held shows the new layout and lets go of the arrow.
  bl::CarSettings::SetMobileController(0);
  Step();
  Input::FeedPointerDown(1, Centre(controls.right));
  EXPECT_TRUE(controls.right->Held());
  bl::CarSettings::SetMobileController(1);
  Step();
  EXPECT_TRUE(seen->gyroGroup->ActiveSelf());
  EXPECT_FALSE(controls.right->Held());
  EXPECT_EQ(seen->Read().steer, 0);
}

}  // namespace

/*
 * Drives the police car across a flat floor with key presses and fixed steps, then checks its
 * speed, heading, wheel torque, lights and sounds. A test builds the car first, because the speed
 * and yaw helpers read through its pointers. Time passes only while the test steps the runtime,
 * and a key stays down until the test releases it, so one press can span several checks.
 */
#include "platform/vehicle/car_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/platform/vehicle/car_fixture.h"

namespace {

using bltest::CarTest;

TEST_F(CarTest, ReachesTopSpeedAndHoldsIt) {
  BuildCar();
  Drive(1);  // settle on the suspension
  EXPECT_NEAR(car.controller->SpeedKmh(), 0, 0.5f);
  Key("W", true);
  float peak = 0;
  // Speed is sampled once a second for 25 s, so peak holds the highest of these samples and not of
  // every step.
  for (int i = 0; i < 25; ++i) {
    Drive(1);
    peak = std::max(peak, Kmh());
  }
  float top = car.controller->tuning.topSpeedKmh;
  EXPECT_GT(Kmh(), top * 0.93f);
  EXPECT_LE(peak, top * 1.02f);
  // Held there for a few more seconds.
  for (int i = 0; i < 5; ++i) {
    Drive(1);
    EXPECT_NEAR(Kmh(), top, top * 0.07f);
  }
  EXPECT_EQ(car.controller->DisplaySpeed(), static_cast<int>(std::lround(car.controller->SpeedKmh())));
  // It drove straight along its nose (a few metres of drift over most of a kilometre).
  EXPECT_GT(car.root->transform.Position().z, 300);
  // The car starts at x 0 facing along z, so x is its sideways drift.
  EXPECT_NEAR(car.root->transform.Position().x, 0, 5.0f);
  EXPECT_NEAR(bl::Mathf::DeltaAngle(0, Yaw()), 0, 1.0f);
}

TEST_F(CarTest, SteersBothWaysWithArrowsAndLetters) {
  struct Case {
    const char* gas;
    const char* steer;
    float side;  // +1 right
  } cases[] = {{"W", "D", 1}, {"Up", "Left", -1}, {"W", "A", -1}, {"Up", "Right", 1}};
  bool first = true;
  for (const Case& c : cases) {
    if (!first) {  // a fresh runtime per case
      // The old runtime has to go before the new one is made. Until BuildCar runs again, car still
      // holds pointers from the previous case.
      TearDown();
      SetUp();
    }
    first = false;
    BuildCar();
    Drive(0.5);
    Key(c.gas, true);
    Drive(2);
    Key(c.steer, true);
    Drive(2);
    float yaw = bl::Mathf::DeltaAngle(0, Yaw());
    // Multiplying by side lets one check serve both directions: a yaw of -30 with side -1 gives
    // 30, which passes, while a turn the wrong way gives a negative number and fails.
    EXPECT_GT(yaw * c.side, 20) << c.gas << "+" << c.steer;
    EXPECT_GT(car.root->transform.Position().x * c.side, 1) << c.gas << "+" << c.steer;
  }
}

TEST_F(CarTest, BrakesToAStopThenReverses) {
  BuildCar();
  Key("W", true);
  Drive(6);
  ASSERT_GT(Kmh(), 50);
  Key("W", false);
  Key("S", true);
  // A value of -1 means the car has not stopped yet, and it also keeps the loop running.
  double stoppedAfter = -1;
  // Checks after every single step, for at most 400 steps of 0.02 s, or 8 s. The step has already
  // run when the speed is read, so i = 0 counts as 0.02 s.
  for (int i = 0; i < 400 && stoppedAfter < 0; ++i) {
    Drive(kStep);
    if (Kmh() < 1) stoppedAfter = (i + 1) * kStep;
  }
  ASSERT_GT(stoppedAfter, 0);
  EXPECT_LT(stoppedAfter, 4.0);
  // Keeping the back pedal down reverses, at most at reverse top speed.
  Drive(6);
  // Speed is signed along the nose, so reversing is negative and the two checks bracket it: faster
  // than 15 km/h backwards, but no more than 3% over the reverse limit.
  EXPECT_LT(Kmh(), -15);
  EXPECT_GT(Kmh(), -car.controller->tuning.reverseTopSpeedKmh * 1.03f);
  Key("S", false);
}

TEST_F(CarTest, HandBrakeStopsTheCar) {
  BuildCar();
  Key("W", true);
  Drive(4);
  Key("W", false);
  Key("Space", true);
  Drive(4);
  EXPECT_LT(std::fabs(Kmh()), 1);
  EXPECT_EQ(car.wheels[bl::CarController::RearLeft]->motorTorque, 0);
}

TEST_F(CarTest, DragTwelveStopsItWithinASecondAndLowDragLetsGo) {
  BuildCar();
  Key("W", true);
  Drive(6);
  ASSERT_GT(Kmh(), 50);
  car.body->drag = 12;  // the chase pause
  Drive(1);
  EXPECT_LT(std::fabs(Kmh()), 3);  // with the gas still held it only crawls
  Key("W", false);
  Drive(0.5);
  EXPECT_LT(std::fabs(Kmh()), 0.5f);
  EXPECT_EQ(car.body->drag, 12);  // the controller leaves the game's drag alone
  // With the drag low again the same car must pull away, so nothing from the pause may linger in
  // the controller.
  car.body->drag = 0.01f;
  Key("W", true);
  Drive(3);
  EXPECT_GT(Kmh(), 30);
}

TEST_F(CarTest, DisabledCarHoldsItsBrakesAndKinematicCarIsLeftAlone) {
  BuildCar();
  Key("W", true);
  Drive(3);
  // W stays down from here to the end. The car must stop in spite of it, and drive off once
  // enabled without a new key press.
  car.controller->SetEnabled(false);
  Drive(4);
  EXPECT_LT(std::fabs(Kmh()), 1);
  car.controller->SetEnabled(true);
  Drive(1);
  EXPECT_GT(Kmh(), 5);
  // The catch makes the body kinematic: the controller stops driving it.
  car.body->isKinematic = true;
  // Taken after the switch to kinematic and before the next step, so the distance below covers
  // only what happens to the kinematic body.
  bl::Vector3 at = car.root->transform.Position();
  Drive(1);
  EXPECT_LT(bl::Vector3::Distance(at, car.root->transform.Position()), 0.01f);
}

TEST_F(CarTest, LightAndSirenHooksSwitchTheirChildren) {
  BuildCar();
  // The order of the children is checked here: seat first, then head lights, then siren lights.
  ASSERT_EQ(car.root->transform.Child(1)->gameObject, car.headLights);
  ASSERT_EQ(car.root->transform.Child(2)->gameObject, car.sirenLights);
  EXPECT_EQ(car.root->transform.Child(0)->gameObject->name, "Seat");
  EXPECT_FALSE(car.controller->HeadLightsOn());
  EXPECT_FALSE(car.sirenLights->ActiveSelf());
  int sirenCalls = 0;
  bool sirenOn = false;
  // The hook holds references to the two locals above, so it is valid only while this test body
  // runs.
  car.controller->onSiren = [&](bool on) {
    ++sirenCalls;
    sirenOn = on;
  };
  ASSERT_EQ(car.sirenAudio->GetComponent<bl::AudioSource>(), car.siren);
  EXPECT_FALSE(car.siren->IsPlaying());
  car.controller->SetHeadLights(true);
  car.controller->SetSiren(true);
  EXPECT_TRUE(car.headLights->ActiveSelf());
  EXPECT_TRUE(car.sirenLights->ActiveSelf());
  EXPECT_TRUE(car.siren->IsPlaying());
  EXPECT_TRUE(sirenOn);
  car.controller->SetSiren(false);
  EXPECT_FALSE(car.sirenLights->ActiveSelf());
  EXPECT_FALSE(car.siren->IsPlaying());
  // One call for switching on and one for switching off; switching the head lights adds none.
  EXPECT_EQ(sirenCalls, 2);
  EXPECT_FALSE(sirenOn);
}

TEST_F(CarTest, SpeedDisplayShowsWholeKmhAndTheEngineSoundRises) {
  BuildCar();
  BuildControls();
  // The text hangs under the controls' root, so BuildControls must come before this.
  bl::GameObject* o = bl::GameObject::Create("Speed", controls.root);
  o->AddComponent<bl::UiRect>();
  car.controller->speedText = o->AddComponent<bl::Text>();
  Step();
  EXPECT_TRUE(car.engine->IsPlaying());
  // Read after one step and before the gas goes down, as the base for the rise checked below.
  float idle = car.engine->pitch;
  Key("W", true);
  Drive(3);
  EXPECT_GT(car.engine->pitch, idle + 0.2f);
  EXPECT_EQ(car.controller->speedText->text, std::to_string(car.controller->DisplaySpeed()));
  EXPECT_GT(car.controller->DisplaySpeed(), 20);
}

}  // namespace

// The camera while the officer drives: it rides on the car, orbits while he
// turns it and settles behind the car once he leaves it alone.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/framework/custom_extensions.h"
#include "tests/game/shooter/vehicles/vehicle_fixture.h"

namespace {

using bl::Quaternion;
using bl::Vector3;
using Brassfire::CustomExtensions;
using Brassfire::InputController;
using Korvel::Events;

// Puts the officer in a car and reads what the camera does off its transforms. SetUp spawns both,
// runs half a second and gets in, so each test starts in the vehicle state. Turn feeds the shared
// static input for a single frame, and RunFor then lets time pass with no input. Pitch and Yaw
// wrap the pivot's local angles, so a view from below the horizon line reads as a small negative
// number and not as one near 360.
class VehicleCameraTest : public bltest::VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    SpawnWithCar({-2, 0, 0});
    RunFor(0.5);
    GetIn();
  }
  float Pitch() const { return CustomExtensions::WrapAngle(camera->pivot->LocalEulerAngles().x); }
  float Yaw() const { return CustomExtensions::WrapAngle(camera->pivot->LocalEulerAngles().y); }
  float LensDistance() const { return Vector3::Distance(camera->cameraContainer->Position(), camera->pivot->Position()); }
  // One frame of turn input, then none.
  void Turn(float horizontal, float vertical) {
    InputController::HorizontalRotation = horizontal;
    InputController::VerticalRotation = vertical;
    Step();
    // The input is static and would go on turning the camera in later frames, so it is zeroed
    // before any RunFor.
    InputController::HorizontalRotation = InputController::VerticalRotation = 0;
  }
};

TEST_F(VehicleCameraTest, LeftAloneItSettlesBehindTheCarAtItsPitchAndDistance) {
  EXPECT_EQ(camera->CurrentState(), camera->VehicleState());
  RunFor(2);
  EXPECT_LT(Quaternion::Angle(camera->pivot->LocalRotation(), Quaternion::Euler(15, 0, 0)), 0.1f);
  EXPECT_LT(Vector3::Distance(camera->pivot->Position(), car->transform->Position()), 1e-3f) << "the pivot on the car";
  EXPECT_LT(Quaternion::Angle(camera->transform->Rotation(), car->transform->Rotation()), 0.01f);
  EXPECT_NEAR(LensDistance(), 8, 0.01f);
  // At 8 m and 15 degrees the lens lies 8 * cos 15 = 7.73 m back and 8 * sin 15 = 2.07 m up, just
  // past the two bounds below.
  const Vector3 behind = camera->cameraContainer->Position() - camera->pivot->Position();
  EXPECT_LT(behind.z, -7) << "behind the car";
  EXPECT_GT(behind.y, 2) << "above it, looking down";
  EXPECT_NEAR(camera->GetCamera()->fieldOfView, 60, 0.01f);
}

TEST_F(VehicleCameraTest, TurnInputOrbitsAtOnceWithinThePitchLimitsAndSettlesBackAfterMinTouchTime) {
  RunFor(2);
  Turn(30, 0);
  EXPECT_NEAR(Yaw(), 30, 0.01f) << "in effect immediate";
  // Input is subtracted from the pitch: 15 + 100 stops at 45, and the 200 after it stops at -15.
  Turn(0, -100);
  EXPECT_NEAR(Pitch(), 45, 0.01f) << "the lowest view";
  Turn(0, 200);
  EXPECT_NEAR(Pitch(), -15, 0.01f) << "the highest view";
  RunFor(1.4);
  EXPECT_NEAR(Yaw(), 30, 0.01f) << "still where he put it";
  RunFor(3);
  EXPECT_NEAR(Yaw(), 0, 0.1f) << "back behind the car";
  EXPECT_NEAR(Pitch(), 15, 0.1f);
}

TEST_F(VehicleCameraTest, TouchingAgainMidSettleGoesOnFromThePitchInView) {
  RunFor(2);
  Turn(0, 25);  // 15 - 25: just above the horizon
  ASSERT_NEAR(Pitch(), -10, 0.01f);
  // The test above still finds the view held 1.4 s after the last touch; this is just long enough
  // for the return to have started and not yet crossed 0.
  RunFor(1.55);  // settling has begun
  const float settling = Pitch();
  ASSERT_LT(settling, 0);
  // Only the yaw is turned, so the pitch may differ by no more than one frame of settling. A pitch
  // of -10 taken as 350 would be clamped to 45 here.
  Turn(1, 0);
  EXPECT_NEAR(Pitch(), settling, 0.5f) << "no jump to a limit";
}

TEST_F(VehicleCameraTest, SceneryBehindPullsTheLensInAtOnce) {
  RunFor(2);
  // Its near face 4 m behind the pivot, along the lens's line.
  const Vector3 pivot = camera->pivot->Position();
  Box("Wall", pivot + Vector3{0, 0, -4.25f}, {10, 10, 0.5f});
  Step();
  // The slanted line meets the wall at 4 / cos 15 = 4.14 m. A 0.1 m gap kept square to the wall
  // takes 0.10 m off along that line, leaving about 4.04 m.
  const float expected = 4 / std::cos(15 * bl::kDeg2Rad) - 0.1f / std::cos(15 * bl::kDeg2Rad);
  EXPECT_NEAR(LensDistance(), expected, 0.05f);
}

TEST_F(VehicleCameraTest, GettingOutPutsThePivotBackOnTheShoulder) {
  RunFor(1);
  Events::UseVehicleRequested.Call();
  // Checked with no frame in between: the pivot is back within the event call itself, while the
  // container is given half a second.
  EXPECT_EQ(camera->pivot->LocalPosition(), camera->CachedPivotLocalPos());
  RunFor(0.5);
  EXPECT_EQ(camera->cameraContainer->LocalPosition(), camera->PlayerState()->cachedContainerLocalPos);
  EXPECT_LT(Vector3::Distance(camera->transform->Position(), Feet()), 1e-4f);
}

}  // namespace

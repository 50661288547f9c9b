/*
 * Checks the plain functions behind driving, input and the follow camera by passing values in and
 * comparing results, with no runtime or scene. Speeds are in metres per second, so limits given in
 * km/h are converted first. Steering and throttle run from -1 to 1, with right and forward
 * positive.
 */
#include "platform/vehicle/car_drive.h"

#include <gtest/gtest.h>

#include "platform/vehicle/camera_follow.h"
#include "platform/vehicle/car_input.h"

namespace {

using namespace bl;

TEST(CarDriveTest, PedalsBrakeBeforeChangingDirection) {
  CarTuning t;
  struct Case {
    const char* name;
    float throttle, speed;
    // What the command should contain. All three false means the car coasts, as at either top
    // speed.
    bool motorForward, motorBack, braking;
  } cases[] = {
      {"gas from rest drives", 1, 0, true, false, false},
      {"back from rest reverses", -1, 0, false, true, false},
      {"back while rolling forward brakes", -1, 10, false, false, true},
      {"gas while rolling back brakes", 1, -3, false, false, true},
      {"gas at top speed gives nothing", 1, MetresPerSecondFromKmh(120), false, false, false},
      {"reverse stops at its own top speed", -1, -MetresPerSecondFromKmh(25), false, false, false},
  };
  for (const Case& c : cases) {
    DriveCommand d = ComputeDrive(t, {c.throttle, 0, false}, c.speed, 0, 0.02f);
    EXPECT_EQ(d.motorTorque > 0, c.motorForward) << c.name;
    EXPECT_EQ(d.motorTorque < 0, c.motorBack) << c.name;
    // Braking means at least 99% of the tuned brake torque, so a weaker torque counts as not
    // braking.
    EXPECT_EQ(d.brakeTorque >= t.brakeTorque * 0.99f, c.braking) << c.name;
  }
  // Full gas together with the hand brake at 10 m/s: the hand brake wins and the motor gives
  // nothing.
  DriveCommand hand = ComputeDrive(t, {1, 0, true}, 10, 0, 0.02f);
  EXPECT_EQ(hand.motorTorque, 0);
  EXPECT_GE(hand.rearBrakeTorque, t.handBrakeTorque);
}

TEST(CarDriveTest, SteeringIsLimitedBySpeedAndTurnsAtItsRate) {
  CarTuning t;
  EXPECT_FLOAT_EQ(SteerLimit(t, 0), t.maxSteerAngle);
  EXPECT_FLOAT_EQ(SteerLimit(t, MetresPerSecondFromKmh(t.topSpeedKmh)), t.highSpeedSteerAngle);
  // The limit depends on the size of the speed, not its sign, and stays at the high-speed angle
  // beyond top speed.
  EXPECT_FLOAT_EQ(SteerLimit(t, -MetresPerSecondFromKmh(500)), t.highSpeedSteerAngle);
  // One step turns the wheels by steerSpeed * dt, never past the limit.
  DriveCommand d = ComputeDrive(t, {0, 1, false}, 0, 0, 0.1f);
  EXPECT_FLOAT_EQ(d.steerAngle, t.steerSpeed * 0.1f);
  // The wheels start at 30 degrees left and are turned left for a whole second, so the limit and
  // not the turning rate decides the result.
  d = ComputeDrive(t, {0, -1, false}, 0, -30, 1.0f);
  EXPECT_FLOAT_EQ(d.steerAngle, -t.maxSteerAngle);
  // At speed a held full lock settles at the smaller limit.
  d = ComputeDrive(t, {0, 1, false}, MetresPerSecondFromKmh(60), 30, 1.0f);
  // The midpoint is expected because the limit falls evenly with speed: with a top speed of 120
  // km/h, 60 is halfway between the two angles.
  EXPECT_NEAR(d.steerAngle, (t.maxSteerAngle + t.highSpeedSteerAngle) / 2, 1e-3f);
  // Garbage in: nothing moves.
  d = ComputeDrive(t, {NAN, NAN, false}, NAN, NAN, 0.02f);
  EXPECT_EQ(d.motorTorque, 0);
  EXPECT_EQ(d.steerAngle, 0);
}

TEST(CarInputTest, SteeringSourcesMapToOneRange) {
  EXPECT_FLOAT_EQ(FromKeys({.gas = true, .right = true}).throttle, 1);
  // Opposite pedals cancel out.
  EXPECT_FLOAT_EQ(FromKeys({.gas = true, .back = true}).throttle, 0);
  EXPECT_FLOAT_EQ(FromKeys({.left = true}).steer, -1);
  // Each axis takes the input with the larger size, whatever its sign: -0.5 beats 0.2 and -1 beats
  // 0.3. The hand brake is on if either input has it on.
  CarInput c = Combine({0.2f, -1, false}, {-0.5f, 0.3f, true});
  EXPECT_FLOAT_EQ(c.throttle, -0.5f);
  EXPECT_FLOAT_EQ(c.steer, -1);
  EXPECT_TRUE(c.handBrake);

  EXPECT_EQ(SteerFromTilt({0, 0, -1}), 0);                       // flat
  EXPECT_EQ(SteerFromTilt({0.02f, -1, 0}), 0);                   // dead zone
  EXPECT_FLOAT_EQ(SteerFromTilt({0.5f, -0.866f, 0}), 1);         // 30 degrees right
  EXPECT_LT(SteerFromTilt({-0.2f, -0.98f, 0}), -0.3f);           // left, part way
  EXPECT_EQ(SteerFromTilt({NAN, 0, 0}), 0);
  EXPECT_EQ(SteerFromMouseX(640, 1280), 0);
  EXPECT_FLOAT_EQ(SteerFromMouseX(1280, 1280), 1);
  EXPECT_FLOAT_EQ(SteerFromMouseX(0, 1280), -1);
  // A screen of zero width gives straight ahead and not a division by zero.
  EXPECT_EQ(SteerFromMouseX(100, 0), 0);
  // Wheel angle over its maximum, held to one: 90 / 180 is 0.5, and -400 / 180 would be about -2.2
  // but stops at -1.
  EXPECT_FLOAT_EQ(SteerFromWheel(90, 180), 0.5f);
  EXPECT_FLOAT_EQ(SteerFromWheel(-400, 180), -1);
  // A quarter turn clockwise around the centre (screen y up).
  EXPECT_NEAR(SweptAngle({0, 0}, {0, 10}, {10, 0}), 90, 1e-3f);
  EXPECT_NEAR(SweptAngle({0, 0}, {10, 0}, {0, 10}), -90, 1e-3f);
  // A starting point on the centre has no direction, so no angle is swept.
  EXPECT_EQ(SweptAngle({0, 0}, {0, 0}, {0, 10}), 0);
}

TEST(CameraFollowTest, SitsBehindTheTravelAndStopsShortOfWalls) {
  FollowRig rig;
  // At rest there is no travel direction, so the car's nose is used.
  Vector3 dir = FollowDirection({0, 0, 1}, {0, 0, 0}, rig);
  EXPECT_EQ(dir, Vector3(0, 0, 1));
  // Sliding sideways at speed: the camera trails the travel direction.
  dir = FollowDirection({0, 0, 1}, {10, 0, 10}, rig);
  // Travel of (10, 0, 10) has equal parts, so each is 0.7071 once normalised.
  EXPECT_NEAR(dir.x, 0.7071f, 1e-3f);
  // Reversing keeps the camera behind the car, not in front of it.
  EXPECT_EQ(FollowDirection({0, 0, 1}, {0, 0, -8}, rig), Vector3(0, 0, 1));
  Vector3 p = FollowPosition({0, 0, 0}, {0, 0, 1}, rig);
  EXPECT_FLOAT_EQ(p.z, -rig.distance);
  EXPECT_FLOAT_EQ(p.y, rig.height);
  // The point looked at runs ahead of the car by its velocity times lookAhead.
  EXPECT_FLOAT_EQ(LookPoint({0, 0, 0}, {0, 0, 10}, rig).z, 10 * rig.lookAhead);
  EXPECT_FLOAT_EQ(ClearDistance(6, 99, 0.3f), 6);
  // The camera stays a margin short of the wall: 4 - 0.3 is 3.7. A wall at 0.1 would give -0.2,
  // which is raised to 0 so the camera never passes in front of its target.
  EXPECT_FLOAT_EQ(ClearDistance(6, 4, 0.3f), 3.7f);
  EXPECT_FLOAT_EQ(ClearDistance(6, 0.1f, 0.3f), 0);
}

}  // namespace

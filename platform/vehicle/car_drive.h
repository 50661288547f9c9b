// The car's drive model: from the driver's request and the car's speed to
// wheel torques and steer angle. Plain maths; CarController applies it.
//
//   gas while rolling back brakes first, then drives forwards;
//   back while rolling forwards brakes first, then reverses (slower top speed);
//   no pedal: a little engine braking;
//   hand brake: rear wheels locked hard, no drive;
//   torque fades over the last 10% below the top speed and is 0 above it;
//   the steer limit shrinks with speed (full lock parked, highSpeedSteerAngle
//   at top speed) and the wheels turn at steerSpeed degrees a second.
#pragma once

#include "platform/vehicle/car_input.h"

namespace bl {

struct CarTuning {
  float topSpeedKmh = 120;
  float reverseTopSpeedKmh = 25;
  float motorTorque = 900;        // per driven wheel, newton metres
  float brakeTorque = 2500;       // per wheel
  float handBrakeTorque = 5000;   // rear wheels
  float engineBrakeTorque = 40;   // per wheel with no pedal pressed
  float maxSteerAngle = 32;       // degrees, parked
  float highSpeedSteerAngle = 7;  // degrees, at top speed
  float steerSpeed = 140;         // degrees per second
  bool allWheelDrive = false;     // otherwise the rear wheels drive
};

struct DriveCommand {
  float motorTorque = 0;      // per driven wheel
  float brakeTorque = 0;      // per wheel
  float rearBrakeTorque = 0;  // rear wheels (service brake or hand brake, whichever is bigger)
  float steerAngle = 0;       // front wheels, degrees, positive right
};

constexpr float KmhFromMetresPerSecond(float v) { return v * 3.6f; }
constexpr float MetresPerSecondFromKmh(float kmh) { return kmh / 3.6f; }

float SteerLimit(const CarTuning& t, float forwardSpeed);
// forwardSpeed: m/s along the car's forward axis; currentSteer: last angle.
DriveCommand ComputeDrive(const CarTuning& t, const CarInput& in, float forwardSpeed, float currentSteer, float dt);

}  // namespace bl

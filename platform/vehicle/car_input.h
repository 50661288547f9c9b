// CarInput: what the driver asks of the car this step, from whichever control
// is in use. Keyboard and on-screen controls each make one; Combine keeps the
// stronger request per axis, so the keyboard always works beside the screen.
#pragma once

#include "engine/math/math.h"

namespace bl {

struct CarInput {
  float throttle = 0;  // -1 (back: brake, then reverse) .. 1 (gas)
  float steer = 0;     // -1 left .. 1 right
  bool handBrake = false;
};

// Held keys, already mapped: gas W/Up, back S/Down, left A/Left, right D/Right, Space.
struct DriveKeys {
  bool gas = false, back = false, left = false, right = false, handBrake = false;
};

CarInput FromKeys(const DriveKeys& keys);
CarInput Combine(const CarInput& a, const CarInput& b);

// Device tilt (gravity in device axes, x to the right): tilting right steers
// right; `fullTiltDegrees` of roll is full lock; a 2 degree dead zone.
float SteerFromTilt(Vector3 gravity, float fullTiltDegrees = 25.0f);
// Mouse x across the screen: the middle is straight on, full lock at 90% of
// the way to either edge; a 5% dead zone around the middle.
float SteerFromMouseX(float mouseX, float screenWidth);
// Steering wheel widget angle (degrees, clockwise positive) to steer.
float SteerFromWheel(float wheelDegrees, float maxWheelDegrees);
// Clockwise angle in degrees a pointer swept around `centre` going from
// `from` to `to` (screen y up).
float SweptAngle(Vector2 centre, Vector2 from, Vector2 to);

}  // namespace bl

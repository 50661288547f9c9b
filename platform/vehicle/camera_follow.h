// Driving camera maths: where the camera wants to be behind a car and where
// it looks. Plain functions; CarCamera adds smoothing and the wall check.
#pragma once

#include "engine/math/math.h"

namespace bl {

struct FollowRig {
  float distance = 6.5f;      // behind the car, metres
  float height = 2.4f;        // above the car's origin
  float lookHeight = 1.0f;    // the point looked at, above the origin
  float lookAhead = 0.35f;    // seconds of travel the look point leads by
  float travelSpeed = 2.0f;   // m/s: faster than this forwards, the camera trails the travel direction
  float smoothTime = 0.15f;   // position smoothing, seconds
  float turnSharpness = 6.0f; // how fast the view turns to the look point (1/s)
  float wallPadding = 0.3f;   // kept between the camera and a wall
  float radius = 0.4f;        // the camera's own size for the wall check (its near plane and a margin)
};

// The flat direction the camera sits behind: the car's forward, or the
// direction it travels when moving forwards quickly (drifts look right).
Vector3 FollowDirection(Vector3 carForward, Vector3 velocity, const FollowRig& rig);
Vector3 FollowPosition(Vector3 carPosition, Vector3 direction, const FollowRig& rig);
Vector3 LookPoint(Vector3 carPosition, Vector3 velocity, const FollowRig& rig);
// Distance from the pivot the camera may use when a wall was hit at
// `hitDistance` on the way to a spot `wanted` metres away.
float ClearDistance(float wanted, float hitDistance, float padding);

}  // namespace bl

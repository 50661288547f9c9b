/*
 * Computes where a following camera sits and looks from the car's position, forward and velocity,
 * leaving out vertical motion and keeping no state.
 */
#include "platform/vehicle/camera_follow.h"

#include <algorithm>

namespace bl {

Vector3 FollowDirection(Vector3 carForward, Vector3 velocity, const FollowRig& rig) {
  Vector3 f{carForward.x, 0, carForward.z};
  // A car pointing straight up or down has no flat forward to normalise.
  f = f.SqrMagnitude() > 1e-8f ? f.Normalized() : Vector3::Forward();
  Vector3 v{velocity.x, 0, velocity.z};
  // The dot test keeps the camera from swinging round when reversing.
  if (v.Magnitude() > rig.travelSpeed && Vector3::Dot(v, f) > 0) return v.Normalized();
  return f;
}

Vector3 FollowPosition(Vector3 carPosition, Vector3 direction, const FollowRig& rig) {
  return carPosition - direction * rig.distance + Vector3::Up() * rig.height;
}

Vector3 LookPoint(Vector3 carPosition, Vector3 velocity, const FollowRig& rig) {
  Vector3 flat{velocity.x, 0, velocity.z};
  return carPosition + Vector3::Up() * rig.lookHeight + flat * rig.lookAhead;
}

float ClearDistance(float wanted, float hitDistance, float padding) {
  // The negated test also treats NaN as no hit. Wanted 6.5, hit 3 and padding 0.3 give 2.7.
  if (!(hitDistance < wanted)) return wanted;
  return std::max(0.0f, hitDistance - padding);
}

}  // namespace bl

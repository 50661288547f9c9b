/*
 * Converts keys, tilt, mouse position and wheel angle into the shared request ranges, and merges
 * two requests into one. The functions are pure, so callers keep any state between steps.
 */
#include "platform/vehicle/car_input.h"

#include <algorithm>
#include <cmath>

namespace bl {

CarInput FromKeys(const DriveKeys& k) {
  CarInput in;
  in.throttle = (k.gas ? 1.0f : 0.0f) - (k.back ? 1.0f : 0.0f);
  in.steer = (k.right ? 1.0f : 0.0f) - (k.left ? 1.0f : 0.0f);
  in.handBrake = k.handBrake;
  return in;
}

CarInput Combine(const CarInput& a, const CarInput& b) {
  CarInput out;
  // Opposite requests do not cancel: the stronger one wins, and a tie goes to a.
  out.throttle = std::fabs(a.throttle) >= std::fabs(b.throttle) ? a.throttle : b.throttle;
  out.steer = std::fabs(a.steer) >= std::fabs(b.steer) ? a.steer : b.steer;
  out.handBrake = a.handBrake || b.handBrake;
  return out;
}

namespace {
// Maps |v| past the dead zone onto 0..1 at `full`, keeping the sign.
float Shape(float v, float deadZone, float full) {
  float m = std::fabs(v);
  if (!std::isfinite(m) || m <= deadZone) return 0.0f;
  // Subtracting the dead zone makes steering start from 0 at its edge: 13.5 degrees of tilt with
  // full at 25 gives 11.5 / 23 = 0.5.
  return Mathf::Sign(v) * Mathf::Clamp01((m - deadZone) / (full - deadZone));
}
}  // namespace

float SteerFromTilt(Vector3 g, float fullTiltDegrees) {
  float len = g.Magnitude();
  if (!std::isfinite(len) || len < 1e-4f) return 0.0f;
  float roll = std::asin(Mathf::Clamp(g.x / len, -1.0f, 1.0f)) * kRad2Deg;
  return Shape(roll, 2.0f, std::max(3.0f, fullTiltDegrees));
}

float SteerFromMouseX(float mouseX, float screenWidth) {
  if (!(screenWidth > 0)) return 0.0f;
  float s = (mouseX / screenWidth - 0.5f) * 2.0f;
  return Shape(Mathf::Clamp(s, -1.0f, 1.0f), 0.05f, 0.9f);
}

float SteerFromWheel(float wheelDegrees, float maxWheelDegrees) {
  if (!(maxWheelDegrees > 0) || !std::isfinite(wheelDegrees)) return 0.0f;
  return Mathf::Clamp(wheelDegrees / maxWheelDegrees, -1.0f, 1.0f);
}

float SweptAngle(Vector2 centre, Vector2 from, Vector2 to) {
  Vector2 a = from - centre, b = to - centre;
  if (a.SqrMagnitude() < 1e-6f || b.SqrMagnitude() < 1e-6f) return 0.0f;
  float a0 = std::atan2(a.y, a.x) * kRad2Deg, a1 = std::atan2(b.y, b.x) * kRad2Deg;
  // DeltaAngle takes the short way round, so 170 to -170 degrees is a 20 degree turn, not 340. The
  // minus sign is needed because atan2 grows anticlockwise with y up.
  return -Mathf::DeltaAngle(a0, a1);
}

}  // namespace bl

/*
 * Computes one step's wheel command from the tuning, the request and the speed. It keeps no state:
 * the last steer angle comes in as an argument and the new one leaves in the result.
 */
#include "platform/vehicle/car_drive.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {
constexpr float kRolling = 0.5f;  // m/s: below this the car counts as stopped

// 1 up to 90% of the top speed, fading to 0 at it.
float Fade(float speedKmh, float topKmh) {
  if (!(topKmh > 0)) return 0.0f;
  // At 114 of 120 km/h this gives 0.05 / 0.1, half torque; speeds in the opposite direction clamp
  // to 1.
  return Mathf::Clamp01((1.0f - speedKmh / topKmh) / 0.1f);
}
}  // namespace

float SteerLimit(const CarTuning& t, float forwardSpeed) {
  // With the default tuning, 60 km/h gives k = 0.5 and a limit of 19.5 degrees.
  float k = t.topSpeedKmh > 0 ? Mathf::Clamp01(std::fabs(KmhFromMetresPerSecond(forwardSpeed)) / t.topSpeedKmh) : 0;
  return Mathf::LerpUnclamped(t.maxSteerAngle, t.highSpeedSteerAngle, k);
}

DriveCommand ComputeDrive(const CarTuning& t, const CarInput& in, float v, float currentSteer, float dt) {
  DriveCommand c;
  if (!std::isfinite(v)) v = 0;
  float throttle = std::isfinite(in.throttle) ? Mathf::Clamp(in.throttle, -1.0f, 1.0f) : 0.0f;
  float steer = std::isfinite(in.steer) ? Mathf::Clamp(in.steer, -1.0f, 1.0f) : 0.0f;
  float kmh = KmhFromMetresPerSecond(v);
  if (throttle > 0) {
    if (v < -kRolling)
      c.brakeTorque = throttle * t.brakeTorque;
    else
      c.motorTorque = throttle * t.motorTorque * Fade(kmh, t.topSpeedKmh);
  } else if (throttle < 0) {
    if (v > kRolling)
      c.brakeTorque = -throttle * t.brakeTorque;
    else
      c.motorTorque = throttle * t.motorTorque * Fade(-kmh, t.reverseTopSpeedKmh);
  } else {
    c.brakeTorque = t.engineBrakeTorque;
  }
  c.rearBrakeTorque = c.brakeTorque;
  if (in.handBrake) {
    c.motorTorque = 0;
    c.rearBrakeTorque = std::max(c.rearBrakeTorque, t.handBrakeTorque);
  }
  float target = steer * SteerLimit(t, v);
  // Limits the change per step: 140 degrees a second over 0.02 s allows 2.8 degrees.
  c.steerAngle = Mathf::MoveTowards(std::isfinite(currentSteer) ? currentSteer : 0.0f, target,
                                    std::max(0.0f, t.steerSpeed) * std::max(0.0f, dt));
  return c;
}

}  // namespace bl

// WheelCollider: one wheel of a car, on a child object of the car's body.
//
// Each fixed step a ray goes down the body's up axis from the wheel's mount
// point (its object's position plus center), suspensionDistance + radius
// long. On ground the suspension spring and damper push the body up at the
// contact point, and the tyre pushes along the ground: motorTorque / radius
// forwards, brakes up to brakeTorque / radius against rolling (enough to hold
// the car on a slope), and sideways grip against sliding. Tyre forces are
// limited by friction times the wheel's load. steerAngle (degrees, positive
// to the right) turns the wheel about the body's up axis.
#pragma once

#include "engine/core/component.h"
#include "engine/physics/types.h"

namespace bl {

struct WheelHit {
  Vector3 point;
  Vector3 normal;
  float force = 0;  // suspension force, newtons
  Collider* collider = nullptr;
  float forwardSlip = 0;
  float sidewaysSlip = 0;
};

class WheelCollider : public Component {
 public:
  float radius = 0.35f;
  float mass = 20.0f;
  float suspensionDistance = 0.3f;
  float suspensionSpring = 35000.0f;
  float suspensionDamper = 4500.0f;
  float forwardFriction = 1.0f;
  float sidewaysFriction = 1.0f;
  Vector3 center{};

  float motorTorque = 0;
  float brakeTorque = 0;
  float steerAngle = 0;

  bool IsGrounded() const { return grounded_; }
  bool GetGroundHit(WheelHit& hit) const;
  float Rpm() const { return rpm_; }
  // Where the wheel is drawn: hanging on its suspension, steered and spun.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  Rigidbody* AttachedRigidbody() const;
  // Accepted for callers that tune sub-steps; one wheel update per fixed step is used.
  void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics;
  bool grounded_ = false;
  bool wasGrounded_ = false;
  float compression_ = 0;
  float travel_ = 0;
  float spin_ = 0;          // degrees
  float angularSpeed_ = 0;  // rad/s
  float rpm_ = 0;
  WheelHit hit_;
  Rigidbody* body_ = nullptr;
};

}  // namespace bl

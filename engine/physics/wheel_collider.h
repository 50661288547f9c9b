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

// The tyre model of one wheel on the ground for one step, apart from the
// world so it can be checked by hand:
//   1. travel = ray distance - radius (within the suspension), compression =
//      suspension - travel; load = spring * compression + damper * speed of
//      compression, never pulling;
//   2. the wheel's heading is laid on the ground: forward and side axes;
//   3. sideways, the tyre takes out most of the slide each step (by the mass
//      the contact point feels sideways) and the pull of gravity;
//   4. along, the motor pushes motorTorque / radius; a brake holds up to
//      brakeTorque / radius against rolling and against the slope;
//   5. both are limited by friction times the load.
struct TyreInput {
  float radius = 0.35f;             // positive (the caller checks)
  float suspensionDistance = 0.3f;  // not negative (the caller checks)
  float spring = 0, damper = 0, forwardFriction = 1, sidewaysFriction = 1;
  float motorTorque = 0, brakeTorque = 0;
  float hitDistance = 0;        // from the mount down to the ground
  Vector3 heading;              // where the steered wheel points
  Vector3 normal;               // of the ground
  float compressionSpeed = 0;   // how fast the mount closes in on the ground, m/s
  Vector3 contactVelocity;      // the body's velocity at the contact point
  Vector3 contactOffset;        // the contact point from the body's centre of mass
  float inverseMass = 0;
  Vector3 inverseInertia[3];    // world inverse inertia tensor of the body, by rows
  int wheelsDown = 1;           // wheels of the body on the ground, sharing its weight
  float bodyMass = 1;
  Vector3 gravity;              // zero when the body ignores gravity
  float dt = 0.02f;
};

struct TyreForces {
  float travel = 0;
  float compression = 0;
  float load = 0;          // suspension force along up, newtons
  Vector3 force;           // tyre force along the ground, newtons
  float angularSpeed = 0;  // rad/s
  float sidewaysSlip = 0;  // m/s
};

TyreForces SolveTyre(const TyreInput& in);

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

#include "engine/physics/wheel_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace bl {

void WheelCollider::OnEnable() {
  if (Physics* p = Runtime::Get<Physics>()) p->WheelEnabled(this);
}

void WheelCollider::OnDisable() {
  if (Physics* p = Runtime::Get<Physics>()) p->WheelDisabled(this);
}

Rigidbody* WheelCollider::AttachedRigidbody() const { return gameObject->GetComponentInParent<Rigidbody>(); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  Rigidbody* rb = AttachedRigidbody();
  Quaternion bodyRot = rb ? rb->Rotation() : transform->Rotation();
  Vector3 up = bodyRot * Vector3::Up();
  position = transform->TransformPoint(center) - up * travel_;
  rotation = bodyRot * Quaternion::AngleAxis(steerAngle, Vector3::Up()) * Quaternion::AngleAxis(spin_, Vector3::Right());
}

void WheelCollider::ConfigureVehicleSubsteps(float /*speedThreshold*/, int /*stepsBelowThreshold*/,
                                             int /*stepsAboveThreshold*/) {}

}  // namespace bl

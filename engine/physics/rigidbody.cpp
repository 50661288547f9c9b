/*
 * Gives scripts control of one Bullet rigid body while the physics world owns its placement.
 * Enabling and disabling go through the Physics module, and inWorld_ tells whether body_ may be
 * used. Out of the world, velocities are kept in pending fields and forces are dropped; in it,
 * calls go straight to Bullet unless the body was built kinematic. Setters and force calls reject
 * non-finite input with a logged error and leave the body as it was.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"

namespace bl {

using phys::FromBt;
using phys::ToBt;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // A body that is no longer in the world needs no removal, so destruction after a disable does
  // not ask for it twice.
  if (physics_ && inWorld_) physics_->BodyDisabled(this);
}

void Rigidbody::OnEnable() {
  physics_ = Runtime::Get<Physics>();
  if (physics_) physics_->BodyEnabled(this);
}

void Rigidbody::OnDisable() {
  if (physics_ && inWorld_) physics_->BodyDisabled(this);
}

// In the world this is the mass in use, which ApplyForce also scales by. Outside it, a zero,
// negative or non-finite setting counts as 1e-4.
float Rigidbody::EffectiveMass() const {
  if (inWorld_) return usedMass_;
  return std::isfinite(mass) && mass > 0 ? mass : 1e-4f;
}

bool Rigidbody::CheckFinite(Vector3 v, const char* what) const {
  if (v.IsFinite()) return true;
  Log::Error(Describe() + ": rejected a non-finite " + what);
  return false;
}

// Reads from the same place SetVelocity writes to: the pending value, the kinematic velocity or
// Bullet's own.
Vector3 Rigidbody::Velocity() const {
  if (!inWorld_) return pendingVelocity_;
  return builtKinematic_ ? kinematicVelocity_ : FromBt(body_->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (!CheckFinite(v, "velocity")) return;
  if (!inWorld_) {
    pendingVelocity_ = v;
    return;
  }
  // builtKinematic_ is the state the body has now, isKinematic the state asked for. While both are
  // true the new velocity is silently ignored.
  if (builtKinematic_) {
    // Made dynamic this frame: the release at the next step starts it with this.
    if (!isKinematic) {
      kinematicVelocity_ = v;
      releaseVelocitySet_ = true;
    }
    return;
  }
  body_->setLinearVelocity(ToBt(v));
  // Setting a velocity does not wake a sleeping Bullet body, so it is activated as well.
  body_->activate();
}

Vector3 Rigidbody::AngularVelocity() const {
  if (!inWorld_) return pendingAngular_;
  return builtKinematic_ ? kinematicAngular_ : FromBt(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (!CheckFinite(w, "angular velocity")) return;
  if (!inWorld_) {
    pendingAngular_ = w;
    return;
  }
  if (builtKinematic_) {
    if (!isKinematic) {
      kinematicAngular_ = w;
      releaseVelocitySet_ = true;
    }
    return;
  }
  body_->setAngularVelocity(ToBt(w));
  body_->activate();
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  if (!inWorld_) return pendingVelocity_;
  // Bullet wants the offset from the centre of mass along world axes; the spin's share of the
  // velocity depends on it.
  btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
  return FromBt(body_->getVelocityInLocalPoint(rel));
}

Vector3 Rigidbody::Position() const { return inWorld_ ? FromBt(body_->getWorldTransform().getOrigin()) : transform->Position(); }
Quaternion Rigidbody::Rotation() const {
  return inWorld_ ? FromBt(body_->getWorldTransform().getRotation()) : transform->Rotation();
}

void Rigidbody::ApplyForce(Vector3 force, const Vector3* position, ForceMode mode) {
  if (!inWorld_ || builtKinematic_) return;
  float m = usedMass_;
  btVector3 rel = position ? ToBt(*position) - body_->getCenterOfMassPosition() : btVector3(0, 0, 0);
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: body_->applyForce(f, rel); break;
    // Multiplying by the mass cancels Bullet's division: with mass 2, an acceleration of 3 becomes
    // a force of 6.
    case ForceMode::Acceleration: body_->applyForce(f * m, rel); break;
    case ForceMode::Impulse: body_->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: body_->applyImpulse(f * m, rel); break;
  }
  body_->activate();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (CheckFinite(force, "force")) ApplyForce(force, nullptr, mode);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
  if (CheckFinite(force, "force")) ApplyForce(Rotation() * force, nullptr, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!CheckFinite(torque, "torque") || !inWorld_ || builtKinematic_) return;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(t); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
    // Inverting the inverse inertia gives the world-space inertia, which turns an angular
    // acceleration into a torque.
    case ForceMode::Acceleration: body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::VelocityChange: body_->applyTorqueImpulse(body_->getInvInertiaTensorWorld().inverse() * t); break;
  }
  body_->activate();
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  if (CheckFinite(force, "force") && CheckFinite(position, "force position")) ApplyForce(force, &position, mode);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier, ForceMode mode) {
  if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || !position.IsFinite()) {
    Log::Error(Describe() + ": rejected a non-finite explosion");
    return;
  }
  if (!inWorld_ || builtKinematic_ || radius <= 0) return;
  Vector3 body = Position();
  float distance = Vector3::Distance(body, position);
  if (distance > radius) return;
  // Lowering the source tilts the push upwards, while the falloff still uses the real distance.
  // For a body at (3,0,0), a blast at the origin, modifier 4, radius 6 and force 100, the
  // direction is (0.6,0.8,0), the scale 0.5 and the result (30,40,0).
  Vector3 from = position - Vector3::Up() * upwardsModifier;
  Vector3 dir = body - from;
  // A body practically on the source has no direction to normalize, so it is pushed straight up.
  dir = dir.SqrMagnitude() < 1e-10f ? Vector3::Up() : dir.Normalized();
  ApplyForce(dir * (force * (1.0f - distance / radius)), nullptr, mode);
}

bool Rigidbody::IsSleeping() const { return inWorld_ && !builtKinematic_ && !body_->isActive(); }

void Rigidbody::Sleep() {
  if (!inWorld_ || builtKinematic_) return;
  // Velocities are cleared first, or the body would resume its old motion on waking.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (inWorld_) body_->activate(true);
}

}  // namespace bl

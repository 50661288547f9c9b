// Rigidbody: makes its object (and the colliders on it and below it) move
// under forces, gravity and contacts. Its transform is written back after each
// fixed step; moving the transform by hand teleports the body. A kinematic
// body follows its transform and pushes dynamic bodies out of the way; its
// velocity is what the transform moved over the last frames, and a body made
// dynamic starts with it (a ragdoll falls on in the way it was animated),
// unless a velocity is set after it was made dynamic (a throw).
//
// drag and angularDrag scale the velocities by 1 / (1 + drag * dt) each step.
// The centre of mass is the object's origin.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/types.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace bl {

class Physics;
namespace phys {
struct Proxy;
}

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool isKinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;

  Vector3 Velocity() const;
  void SetVelocity(Vector3 v);
  // Radians per second.
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 w);
  Vector3 GetPointVelocity(Vector3 worldPoint) const;
  Vector3 Position() const;
  Quaternion Rotation() const;

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  // Pushes away from `position` (lifted by upwardsModifier below the body),
  // falling off linearly to nothing at `radius`; beyond it nothing happens.
  void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // The mass actually used (bad values are clamped).
  float EffectiveMass() const;
  bool InWorld() const { return inWorld_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics;
  bool CheckFinite(Vector3 v, const char* what) const;
  void ApplyForce(Vector3 force, const Vector3* position, ForceMode mode);

  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> empty_;
  std::unique_ptr<phys::Proxy> proxy_;
  std::vector<Collider*> children_;
  Physics* physics_ = nullptr;
  bool inWorld_ = false;
  bool shapeDirty_ = false;
  float builtMass_ = -1;
  float usedMass_ = 1;
  bool builtKinematic_ = false;
  bool builtGravity_ = true;
  bool builtFreeze_ = false;
  int builtLayer_ = 0;
  uint64_t writtenVersion_ = 0;
  Vector3 pendingVelocity_{};
  Vector3 pendingAngular_{};
  Vector3 stepVelocity_{};  // before the last step: what contacts report
  Vector3 stepAngular_{};
  Vector3 lastPosition_{};
  Quaternion lastRotation_{};
  // Kinematic: the pose at the last frame's end and the velocities since.
  bool sampled_ = false;
  uint64_t sampledVersion_ = 0;
  double sampledTime_ = 0;
  Vector3 sampledPosition_{};
  Quaternion sampledRotation_{};
  Vector3 kinematicVelocity_{};
  Vector3 kinematicAngular_{};
  // A velocity was set after it was made dynamic: the release keeps it as set.
  bool releaseVelocitySet_ = false;
};

}  // namespace bl

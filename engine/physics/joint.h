// Joints: tie the body on this object to another body (or to the world).
//
//   FixedJoint       holds the two bodies as they are
//   HingeJoint       turns about `axis` only, within minAngle..maxAngle when
//                    useLimits is set (an elbow, a knee, a door)
//   ConeTwistJoint   `axis` may swing within swingLimit of where it was and
//                    twist about itself within twistLimit (a shoulder, a hip)
//
// The joint sits at `anchor` on this object. Its rest pose is where the two
// bodies are when it is first built, or when Bind() is called: angles and
// limits count from there. It needs a Rigidbody on its own object and waits,
// out of the world, while either body is disabled. A joint pulled harder than
// breakForce (newtons) breaks for good. The two bodies do not collide with
// each other unless enableCollision is set.
#pragma once

#include <limits>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"

class btRigidBody;
class btTypedConstraint;
class btTransform;

namespace bl {

class Physics;

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  Ref<Rigidbody> connectedBody;  // null: the world
  Vector3 anchor{};              // on this object, in its space
  Vector3 axis{1, 0, 0};         // in this object's space
  float breakForce = std::numeric_limits<float>::infinity();
  bool enableCollision = false;

  // Takes where the bodies are now as the joint's rest pose.
  void Bind();
  bool Broken() const { return broken_; }
  // True while the joint acts on its bodies.
  bool InWorld() const { return inWorld_; }
  // Hinge angle or, for the others, the angle between the two bodies'
  // rest-relative rotations, in degrees.
  float Angle() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The constraint between `a` (the connected body or the world) and `b`
  // (this body); both frames are the joint's frame in that body's space.
  virtual std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                  const btTransform& frameB) = 0;
  // Which axis of Bullet's joint frame `axis` becomes (0 x, 2 z).
  virtual int FrameAxis() const { return 0; }

 private:
  friend class Physics;
  void CaptureRest();
  Physics* physics_ = nullptr;
  std::unique_ptr<btTypedConstraint> constraint_;
  const Rigidbody* builtBodies_[2] = {nullptr, nullptr};
  bool inWorld_ = false;
  bool broken_ = false;
  bool bound_ = false;
  bool connected_ = false;  // bound to a body, not to the world
  bool warned_ = false;
  // Pose of this object relative to the connected one (or the world) at rest.
  Vector3 restPosition_{};
  Quaternion restRotation_{};
};

class FixedJoint : public Joint {
 protected:
  std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                          const btTransform& frameB) override;
};

class HingeJoint : public Joint {
 public:
  bool useLimits = false;
  float minAngle = -45;  // degrees, turning this body about `axis`
  float maxAngle = 45;

 protected:
  std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                          const btTransform& frameB) override;
  int FrameAxis() const override { return 2; }
};

class ConeTwistJoint : public Joint {
 public:
  float swingLimit = 45;  // degrees
  float twistLimit = 20;

 protected:
  std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                          const btTransform& frameB) override;
};

}  // namespace bl

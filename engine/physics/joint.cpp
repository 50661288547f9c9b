// Joints on Bullet constraints, and the world's bookkeeping of them.
#include "engine/physics/joint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"

namespace bl {

using phys::ToBt;

namespace {

// A frame whose `which` axis (0 x, 2 z) points along `dir`.
btTransform Frame(Vector3 origin, Vector3 dir, int which) {
  Vector3 d = dir.IsFinite() && dir.SqrMagnitude() > 1e-10f ? dir.Normalized() : Vector3::Right();
  // The helper must not be nearly parallel to d, or the cross product below shrinks towards zero
  // and has no usable direction. Forward takes over once d leans close to the y axis.
  Vector3 helper = std::fabs(d.y) < 0.9f ? Vector3::Up() : Vector3::Forward();
  Vector3 u = Vector3::Cross(helper, d).Normalized();
  Vector3 v = Vector3::Cross(d, u);
  // Columns: x, y, z of the frame in the body's space.
  Vector3 cols[3];
  // Both orders are cyclic shifts of d, u, v, so the frame stays a rotation and is never mirrored.
  if (which == 2) {
    cols[0] = u, cols[1] = v, cols[2] = d;
  } else {
    cols[0] = d, cols[1] = u, cols[2] = v;
  }
  btMatrix3x3 basis(cols[0].x, cols[1].x, cols[2].x, cols[0].y, cols[1].y, cols[2].y, cols[0].z, cols[1].z, cols[2].z);
  return btTransform(basis, ToBt(origin));
}

float Radians(float degrees) { return degrees * kDeg2Rad; }

constexpr int kJointIterations = 30;

}  // namespace

// ---- the components --------------------------------------------------------------

Joint::Joint() = default;

// The world keeps raw pointers in joints_, so a dying joint must be taken out. A repeat after
// OnDisable does nothing.
Joint::~Joint() {
  if (physics_) physics_->JointDisabled(this);
}

void Joint::OnEnable() {
  physics_ = Runtime::Get<Physics>();
  if (physics_) physics_->JointEnabled(this);
}

void Joint::OnDisable() {
  if (physics_) physics_->JointDisabled(this);
}

void Joint::Bind() {
  CaptureRest();
  // A joint in the world takes the new rest pose at the next step.
  if (physics_) physics_->DetachJoint(this);
}

void Joint::CaptureRest() {
  Quaternion q = transform->Rotation();
  Vector3 p = transform->Position();
  // The pose is stored in the connected body's space: with that body at x = 3, this one at x = 5
  // and no rotation, restPosition_ is 2 along x. Without a connected body it is the plain world
  // pose.
  if (Rigidbody* other = connectedBody.Get()) {
    Quaternion inv = Quaternion::Inverse(other->transform->Rotation());
    restPosition_ = inv * (p - other->transform->Position());
    restRotation_ = inv * q;
  } else {
    restPosition_ = p;
    restRotation_ = q;
  }
  bound_ = true;
  // Lets SyncJoints tell a joint whose connected body has gone from one that was bound to the
  // world.
  connected_ = connectedBody.Get() != nullptr;
}

float Joint::Angle() const {
  // Only a built hinge can answer from its constraint. A hinge that is waiting or broken falls
  // through to the rotation difference below, like the other joints.
  if (auto* hinge = dynamic_cast<const btHingeConstraint*>(constraint_.get()))
    return const_cast<btHingeConstraint*>(hinge)->getHingeAngle() * kRad2Deg;
  Quaternion now = transform->Rotation();
  if (Rigidbody* other = connectedBody.Get()) now = Quaternion::Inverse(other->transform->Rotation()) * now;
  return Quaternion::Angle(restRotation_, now);
}

std::unique_ptr<btTypedConstraint> FixedJoint::Make(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                    const btTransform& frameB) {
  return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

std::unique_ptr<btTypedConstraint> HingeJoint::Make(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                    const btTransform& frameB) {
  // Angles count as this body (b) turning about the axis.
  auto hinge = std::make_unique<btHingeConstraint>(a, b, frameA, frameB, true);
  if (useLimits) {
    float lo = minAngle, hi = maxAngle;
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
      Log::Error(Describe() + ": hinge limits are not numbers; the hinge turns freely");
    } else {
      // Bullet treats a low limit above the high one as no limit at all, hence the swap: 30 and
      // -10 become -10 to 30. Only the local copies change, so the error returns at each rebuild.
      if (lo > hi) {
        Log::Error(Describe() + ": minAngle is above maxAngle; swapped");
        std::swap(lo, hi);
      }
      hinge->setLimit(Radians(lo), Radians(hi));
    }
  }
  return hinge;
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::Make(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                        const btTransform& frameB) {
  auto limit = [this](float degrees, const char* what) {
    if (std::isfinite(degrees) && degrees >= 0 && degrees <= 180) return Radians(degrees);
    Log::Error(Describe() + ": " + what + " " + std::to_string(degrees) + " is not 0 to 180 degrees; clamped");
    // Out of range values go to the nearest end, 200 to 180 and -5 to 0, while NaN and infinity
    // become 0.
    return Radians(std::isfinite(degrees) ? std::clamp(degrees, 0.0f, 180.0f) : 0.0f);
  };
  auto cone = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
  float swing = limit(swingLimit, "swingLimit");
  cone->setLimit(swing, swing, limit(twistLimit, "twistLimit"));
  return cone;
}

// ---- the world's side ------------------------------------------------------------------

void Physics::JointEnabled(Joint* j) {
  if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
}

void Physics::JointDisabled(Joint* j) {
  DetachJoint(j);
  joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
}

// The constraint leaves the world before it is freed, because the world holds a plain pointer to
// it. The joint stays in joints_ with its rest pose, so SyncJoints can rebuild it. Calling this on
// a detached joint is harmless.
void Physics::DetachJoint(Joint* j) {
  if (j->constraint_) {
    if (j->inWorld_) world_->world.removeConstraint(j->constraint_.get());
    j->constraint_.reset();
  }
  j->inWorld_ = false;
  j->builtBodies_[0] = j->builtBodies_[1] = nullptr;
}

// A constraint refers directly to its two Bullet bodies, so it has to go before either of them
// does.
void Physics::DetachJoints(const Rigidbody* rb) {
  for (Joint* j : joints_)
    if (j->constraint_ && (j->builtBodies_[0] == rb || j->builtBodies_[1] == rb)) DetachJoint(j);
}

// Builds the constraint of each joint that is neither in the world nor broken, once its bodies are
// ready. Anchor, axis, limits and break force are read only here, so a later change waits until
// the joint is detached and rebuilt.
void Physics::SyncJoints() {
  for (Joint* j : joints_) {
    if (j->broken_ || j->inWorld_) continue;
    Rigidbody* self = j->gameObject->GetComponent<Rigidbody>();
    Rigidbody* other = j->connectedBody.Get();
    if (!self) {
      if (!j->warned_) Log::Error(j->Describe() + ": a joint needs a Rigidbody on its object");
      j->warned_ = true;
      continue;
    }
    if (other == self) {
      Log::Error(j->Describe() + ": a joint cannot connect a body to itself; it joins the world instead");
      j->connectedBody = Ref<Rigidbody>();
      other = nullptr;
      // A rest pose taken against itself has no offset or rotation; read as a world pose, it would
      // pull the body to the origin. Clearing bound_ forces a fresh capture.
      j->bound_ = false;
    }
    // A connected body that is gone leaves the joint waiting, not pinned to the world.
    if (!self->inWorld_ || (other && !other->inWorld_) || (j->bound_ && j->connected_ && !other)) continue;
    // A rebuilt joint keeps its earlier rest pose, so a door disabled half open still counts its
    // angle from where it was first bound.
    if (!j->bound_) j->CaptureRest();
    btTransform frameB = Frame(j->anchor, j->axis, j->FrameAxis());
    // This is the same joint frame seen from the connected body at rest, so the two frames
    // coincide in the rest pose. With rest position (2, 0, 0), no rotation and anchor (0, 1, 0),
    // its origin is (2, 1, 0).
    btTransform frameA = phys::Pose(j->restPosition_, j->restRotation_) * frameB;
    btRigidBody& a = other ? *other->body_ : btTypedConstraint::getFixedBody();
    j->constraint_ = j->Make(a, *self->body_, frameA, frameB);
    float force = j->breakForce;
    if (std::isnan(force) || force < 0) {
      Log::Error(j->Describe() + ": breakForce " + std::to_string(force) + " is not a force; the joint does not break");
      // Writing infinity back to the field keeps the error from repeating at the next rebuild.
      j->breakForce = force = std::numeric_limits<float>::infinity();
    }
    // Bullet compares the impulse of one step, not a force: 500 N with a step of 0.02 s gives a
    // threshold of 10. Infinity keeps Bullet's default, which does not break.
    if (std::isfinite(force)) j->constraint_->setBreakingImpulseThreshold(force * Time::FixedDeltaTime());
    // A chain of light limbs on heavy bodies settles only with more passes.
    j->constraint_->setOverrideNumSolverIterations(kJointIterations);
    // Bullet's flag asks whether to disable collisions between the linked bodies, hence the
    // negation.
    world_->world.addConstraint(j->constraint_.get(), !j->enableCollision);
    j->builtBodies_[0] = other;
    j->builtBodies_[1] = self;
    j->inWorld_ = true;
    // A sleeping body would not respond to the new constraint until something else woke it.
    self->body_->activate(true);
    if (other) other->body_->activate(true);
  }
}

void Physics::CheckBrokenJoints() {
  for (Joint* j : joints_) {
    // Bullet disables a constraint whose impulse passes the threshold. Setting broken_ below then
    // keeps SyncJoints from building it again.
    if (!j->inWorld_ || j->constraint_->isEnabled()) continue;
    DetachJoint(j);
    j->broken_ = true;
  }
}

// Expects world_ to be the new world already. The constraints are carried over as they are, so
// rest frames and limits survive.
void Physics::MoveJoints(World& from) {
  for (Joint* j : joints_)
    if (j->inWorld_) {
      // Removal comes first because it also drops the constraint from the bodies' own lists, which
      // would undo the collision exclusion if the new world had already added it.
      from.world.removeConstraint(j->constraint_.get());
      world_->world.addConstraint(j->constraint_.get(), !j->enableCollision);
    }
}

}  // namespace bl

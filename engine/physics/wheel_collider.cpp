/*
 * Wheels register with Physics while enabled, and each fixed step StepWheels handles them in two
 * passes. The first casts the rays and counts the grounded wheels of each body; the second turns
 * each hit into a TyreInput, has SolveTyre work out the forces and applies them to the body.
 * SolveTyre is a pure function of its input, while the results of the step are stored on the
 * wheel, where GetGroundHit, Rpm and GetWorldPose read them until the next step.
 */
#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace bl {

using phys::FromBt;
using phys::ToBt;

namespace {
// Share of a wheel's side slip its tyre takes out each step (all of it rings).
constexpr float kLateralGrip = 0.7f;
float FiniteOr0(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

TyreForces SolveTyre(const TyreInput& in) {
  TyreForces out;
  const float radius = in.radius;
  const float motor = FiniteOr0(in.motorTorque), brake = std::max(0.0f, FiniteOr0(in.brakeTorque));
  // 1. Suspension.
  out.travel = std::clamp(in.hitDistance - radius, 0.0f, in.suspensionDistance);
  // With radius 0.35, suspension 0.3 and the ground 0.5 below the mount, travel is 0.15 and
  // compression 0.15, so a spring of 35000 carries 5250 N at rest.
  out.compression = in.suspensionDistance - out.travel;
  float spring = std::max(0.0f, FiniteOr0(in.spring));
  float damper = std::max(0.0f, FiniteOr0(in.damper));
  // On rebound compressionSpeed is negative and the damper takes load away; the floor at zero
  // keeps the strut from pulling the body down.
  out.load = std::max(0.0f, spring * out.compression + damper * in.compressionSpeed);
  // 2. The ground's axes.
  Vector3 n = in.normal;
  Vector3 fwd = Vector3::ProjectOnPlane(in.heading, n).Normalized();
  // On flat ground, with the normal up and the heading along +z, this axis is +x, so a positive
  // vLat is a slide to the right.
  Vector3 side = Vector3::Cross(n, fwd).Normalized();
  float vLong = Vector3::Dot(in.contactVelocity, fwd), vLat = Vector3::Dot(in.contactVelocity, side);
  const float wheelsDown = static_cast<float>(std::max(1, in.wheelsDown));
  float share = in.bodyMass / wheelsDown;
  // The mass the contact point feels along a direction (rotation makes it lighter than the body).
  auto pointMass = [&](Vector3 d) {
    // The inverse of this mass is 1/m plus the turning term (r x d) . I^-1 (r x d). The result is
    // split between the grounded wheels because each one corrects the same body in the same step;
    // without the split their corrections would add up and overshoot.
    Vector3 rd = Vector3::Cross(in.contactOffset, d);
    Vector3 turn{Vector3::Dot(in.inverseInertia[0], rd), Vector3::Dot(in.inverseInertia[1], rd),
                 Vector3::Dot(in.inverseInertia[2], rd)};
    float inv = in.inverseMass + Vector3::Dot(rd, turn);
    return inv > 0 ? 1.0f / inv / wheelsDown : 0.0f;
  };
  // 3. Sideways grip.
  float fLat = -pointMass(side) * kLateralGrip * vLat / in.dt - share * Vector3::Dot(in.gravity, side);
  // 4. Drive and brake.
  float fDrive = motor / radius;
  float fLong = fDrive;
  if (brake > 0) {
    // The force that would halve the rolling speed in this step and also cancel this wheel's share
    // of the slope's pull and the motor's push. It is held within the brake's limit: 700 Nm at
    // radius 0.35 gives at most 2000 N, and a stronger motor or slope still moves the car.
    float hold = -pointMass(fwd) * 0.5f * vLong / in.dt - share * Vector3::Dot(in.gravity, fwd) - fDrive;
    float limit = brake / radius;
    fLong = fDrive + std::clamp(hold, -limit, limit);
  }
  // 5. Friction limits.
  float grip = out.load * std::max(0.0f, FiniteOr0(in.forwardFriction));
  float gripSide = out.load * std::max(0.0f, FiniteOr0(in.sidewaysFriction));
  // Each axis has its own limit, so full braking does not reduce the side force available. With no
  // load both limits are zero and the tyre does nothing.
  fLong = std::clamp(fLong, -grip, grip);
  fLat = std::clamp(fLat, -gripSide, gripSide);
  out.force = fwd * fLong + side * fLat;
  // A grounded wheel is taken to roll without slipping, so its spin follows the ground speed.
  // Under the brake, below 0.05 m/s, it reads as stopped so that leftover creep does not turn it.
  out.angularSpeed = brake > 0 && std::fabs(vLong) < 0.05f ? 0.0f : vLong / radius;
  out.sidewaysSlip = vLat;
  return out;
}

void WheelCollider::OnEnable() {
  if (Physics* p = Runtime::Get<Physics>()) p->WheelEnabled(this);
}

void WheelCollider::OnDisable() {
  if (Physics* p = Runtime::Get<Physics>()) p->WheelDisabled(this);
}

Rigidbody* WheelCollider::AttachedRigidbody() const { return gameObject->GetComponentInParent<Rigidbody>(); }

// When the wheel is off the ground, hit is left untouched, so callers must check the result before
// reading it.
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
  // The rightmost turn acts first: the wheel spins about its own axle, then is steered, then
  // follows the body. Swapping spin and steer would make the steering axis roll with the wheel.
  rotation = bodyRot * Quaternion::AngleAxis(steerAngle, Vector3::Up()) * Quaternion::AngleAxis(spin_, Vector3::Right());
}

void WheelCollider::ConfigureVehicleSubsteps(float /*speedThreshold*/, int /*stepsBelowThreshold*/,
                                             int /*stepsAboveThreshold*/) {}

// Each fixed step, before the world steps: one ray per wheel, then the
// suspension and tyre forces on the body.
void Physics::StepWheels(float dt) {
  if (wheels_.empty()) return;
  struct Ray {
    WheelCollider* w;
    Rigidbody* rb;
    bool hit;
    RaycastHit h;
    Vector3 up, mount;
  };
  // Kept between steps, so a step allocates nothing.
  static thread_local std::vector<Ray> rays;
  // Wheels on the ground per body share its weight (a car has few wheels:
  // a short list beats a map).
  static thread_local std::vector<std::pair<Rigidbody*, int>> grounded;
  rays.clear();
  grounded.clear();
  // The returned reference is valid only until the next new body is added, since the list may then
  // reallocate; use it at once.
  auto groundedOn = [](Rigidbody* rb) -> int& {
    for (auto& [body, n] : grounded)
      if (body == rb) return n;
    return grounded.emplace_back(rb, 0).second;
  };
  // All rays are cast before any force is worked out, because SolveTyre divides by the number of
  // grounded wheels and that count is final only after this loop.
  for (WheelCollider* w : wheels_) {
    w->body_ = nullptr;
    Rigidbody* rb = w->gameObject->GetComponentInParent<Rigidbody>();
    // Such a wheel gets no entry in rays, so the second pass skips it and its spin and travel stay
    // as they were.
    if (!rb || !rb->inWorld_ || rb->physics_ != this) {
      w->grounded_ = false;
      continue;
    }
    w->body_ = rb;
    float radius = std::isfinite(w->radius) && w->radius > 0 ? w->radius : 0.01f;
    float susp = std::isfinite(w->suspensionDistance) ? std::max(0.0f, w->suspensionDistance) : 0.0f;
    Vector3 up = FromBt(rb->body_->getWorldTransform().getBasis() * btVector3(0, 1, 0));
    Vector3 mount = w->transform->TransformPoint(w->center);
    Ray r{w, rb, false, {}, up, mount};
    uint32_t mask = matrix_[w->gameObject->layer & 31];
    // The wheels of a kinematic body cast no ray and are treated as off the ground.
    r.hit = !rb->builtKinematic_ && RaycastImpl(mount, -up, susp + radius, &r.h, mask, TriggerQuery::Ignore, rb);
    if (r.hit) groundedOn(rb)++;
    rays.push_back(r);
  }
  for (Ray& r : rays) {
    WheelCollider* w = r.w;
    btRigidBody* b = r.rb->body_.get();
    // These must match the fallbacks of the first pass, which set the ray's length. They also give
    // SolveTyre the positive radius it divides by.
    float radius = std::isfinite(w->radius) && w->radius > 0 ? w->radius : 0.01f;
    float susp = std::isfinite(w->suspensionDistance) ? std::max(0.0f, w->suspensionDistance) : 0.0f;
    // Non-finite controls are reported once and cleared.
    for (auto [field, name] : {std::pair{&w->motorTorque, "motorTorque"}, std::pair{&w->brakeTorque, "brakeTorque"},
                               std::pair{&w->steerAngle, "steerAngle"}})
      if (!std::isfinite(*field)) {
        Log::Error(w->Describe() + ": rejected a non-finite " + name);
        *field = 0;
      }
    float motor = w->motorTorque, brake = std::max(0.0f, w->brakeTorque);
    Quaternion bodyRot = FromBt(b->getWorldTransform().getRotation());
    Vector3 heading = bodyRot * (Quaternion::AngleAxis(w->steerAngle, Vector3::Up()) * Vector3::Forward());
    w->grounded_ = r.hit;
    if (!r.hit) {
      w->travel_ = susp;
      w->compression_ = 0;
      w->hit_ = {};
      // A free wheel spins up under the motor and stops under the brake.
      float inertia = 0.5f * std::max(1.0f, w->mass) * radius * radius;
      // The wheel counts as a solid disc, half m r squared: mass 20 and radius 0.35 give 1.225, so
      // 100 Nm over 0.02 s adds about 1.6 rad/s.
      w->angularSpeed_ += motor / inertia * dt;
      // Moving towards zero stops exactly there, so a strong brake cannot spin the wheel
      // backwards.
      w->angularSpeed_ = Mathf::MoveTowards(w->angularSpeed_, 0.0f, brake / inertia * dt);
    } else {
      TyreInput in;
      in.radius = radius;
      in.suspensionDistance = susp;
      in.spring = w->suspensionSpring;
      in.damper = w->suspensionDamper;
      in.forwardFriction = w->forwardFriction;
      in.sidewaysFriction = w->sidewaysFriction;
      in.motorTorque = motor;
      in.brakeTorque = brake;
      in.hitDistance = r.h.distance;
      in.heading = heading;
      in.normal = r.h.normal;
      // Compression speed from the body's motion now (a finite difference lags a step and rings).
      Vector3 groundV = r.h.rigidbody ? r.h.rigidbody->GetPointVelocity(r.h.point) : Vector3::Zero();
      // Negated because a mount moving down, against up, closes in on the ground: sinking at 1 m/s
      // gives +1.
      in.compressionSpeed = -Vector3::Dot(r.rb->GetPointVelocity(r.mount) - groundV, r.up);
      in.contactVelocity = r.rb->GetPointVelocity(r.h.point);
      Vector3 rel = r.h.point - FromBt(b->getCenterOfMassPosition());
      in.contactOffset = rel;
      in.inverseMass = b->getInvMass();
      const btMatrix3x3& inertia = b->getInvInertiaTensorWorld();
      for (int i = 0; i < 3; ++i) in.inverseInertia[i] = FromBt(inertia[i]);
      in.wheelsDown = groundedOn(r.rb);
      in.bodyMass = r.rb->usedMass_;
      in.gravity = r.rb->builtGravity_ ? gravity_ : Vector3::Zero();
      in.dt = dt;
      TyreForces f = SolveTyre(in);
      w->travel_ = f.travel;
      w->compression_ = f.compression;
      // Bullet only accumulates these forces until the world steps, so the body's velocity does
      // not change within this loop and later wheels see the same motion as earlier ones.
      b->applyForce(ToBt(r.up * f.load), ToBt(rel));
      b->applyForce(ToBt(f.force), ToBt(rel));
      // Applying a force does not wake a sleeping Bullet body. A car resting on its springs has
      // load above zero, so it is kept awake here.
      if (motor != 0 || brake > 0 || f.load > 0) b->activate();
      w->angularSpeed_ = f.angularSpeed;
      w->hit_.point = r.h.point;
      w->hit_.normal = r.h.normal;
      w->hit_.force = f.load;
      w->hit_.collider = r.h.collider;
      w->hit_.forwardSlip = 0;
      w->hit_.sidewaysSlip = f.sidewaysSlip;
    }
    w->wasGrounded_ = r.hit;
    // Wrapping keeps the angle small, so a float does not lose precision on a long drive.
    w->spin_ = Mathf::Repeat(w->spin_ + w->angularSpeed_ * kRad2Deg * dt, 360.0f);
    w->rpm_ = w->angularSpeed_ * 60.0f / (2.0f * kPi);
  }
}

}  // namespace bl

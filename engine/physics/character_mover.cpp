#include "engine/physics/character_mover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace bl {

namespace {
constexpr float kMinMove = 1e-5f;
}

bool phys::Dispatcher::needsResponse(const btCollisionObject* a, const btCollisionObject* b) {
  if (!btCollisionDispatcher::needsResponse(a, b)) return false;
  using phys::Kind;
  const phys::Proxy* pa = phys::ProxyOf(a);
  const phys::Proxy* pb = phys::ProxyOf(b);
  if (!pa || !pb) return true;
  // The character a world object stands for: a mover, or a kinematic body of
  // a character's own (its animated bones) with the mover above it.
  auto character = [](const phys::Proxy& p) -> const CharacterMover* {
    if (p.kind == Kind::Mover) return static_cast<const CharacterMover*>(p.collider);
    if (p.kind == Kind::Body && !p.dynamic && p.body) return p.body->gameObject->GetComponentInParent<CharacterMover>(true);
    return nullptr;
  };
  auto outweighs = [&](const phys::Proxy& body, const phys::Proxy& other) {
    if (body.kind != Kind::Body || !body.dynamic || !body.body) return false;
    const CharacterMover* m = character(other);
    return m && body.body->EffectiveMass() > m->mass;
  };
  return !outweighs(*pa, *pb) && !outweighs(*pb, *pa);
}

std::unique_ptr<btCollisionShape> CharacterMover::MakeShape(Vector3 /*scale*/) {
  if (!detectCollisions) return nullptr;  // out of the world until it detects again
  float r = CheckSize(radius, "radius", 0.5f);
  float h = CheckSize(height, "height", 2.0f);
  return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2 * r));
}

bool CharacterMover::Sweep(Vector3 from, Vector3 motion, float& fraction, Vector3& normal, Vector3* point) const {
  if (motion.SqrMagnitude() < kMinMove * kMinMove) return false;
  uint32_t mask = physics_->matrix_[gameObject->layer & 31];
  return physics_->Sweep(static_cast<const btConvexShape*>(shape_.get()), from, motion, object_.get(), mask, fraction,
                         normal, point);
}

Vector3 CharacterMover::Slide(Vector3 pos, Vector3 motion, bool horizontal, uint32_t& flags) const {
  const float skin = std::max(0.0f, skinWidth);
  const float walkable = std::cos(Mathf::Clamp(slopeLimit, 0.0f, 90.0f) * kDeg2Rad);
  Vector3 remaining = motion;
  for (int i = 0; i < 4 && remaining.SqrMagnitude() > kMinMove * kMinMove; ++i) {
    float len = remaining.Magnitude();
    Vector3 dir = remaining / len;
    float fraction = 1;
    Vector3 n;
    // Probe a skin further than we go, so we stop a skin short.
    float probe = len + skin;
    if (!Sweep(pos, dir * probe, fraction, n)) {
      pos += remaining;
      break;
    }
    float moved = std::clamp(fraction * probe - skin, 0.0f, len);
    if (fraction * probe > len + skin * 0.5f) {
      // Only the skin probe touched: the whole move fits.
      pos += remaining;
      break;
    }
    pos += dir * moved;
    bool floor = n.y >= walkable;
    if (n.y < -0.1f)
      flags |= CollidedAbove;
    else if (floor)
      flags |= CollidedBelow;
    else
      flags |= CollidedSides;
    // Walls are slid along horizontally; walkable slopes are walked up.
    Vector3 plane = n;
    if (!floor && horizontal) {
      Vector3 flat{n.x, 0, n.z};
      if (flat.SqrMagnitude() > 1e-8f) plane = flat.Normalized();
    }
    remaining = Vector3::ProjectOnPlane(dir * (len - moved), plane);
    if (horizontal && !floor) remaining.y = std::min(remaining.y, 0.0f);
  }
  return pos;
}

bool CharacterMover::Attempt(Vector3 start, Vector3 delta, float maxStep, Vector3& pos, uint32_t& flags,
                             bool& grounded) const {
  const float skin = std::max(0.0f, skinWidth);
  const float walkable = std::cos(Mathf::Clamp(slopeLimit, 0.0f, 90.0f) * kDeg2Rad);
  pos = start;
  Vector3 horizontal{delta.x, 0, delta.z};
  bool walking = horizontal.SqrMagnitude() > kMinMove * kMinMove;
  float up = std::max(0.0f, delta.y);
  float down = std::max(0.0f, -delta.y);

  // 1. Up: the upward part of the move plus the step offset when walking.
  float lift = up + (walking ? maxStep : 0.0f);
  float lifted = 0;
  if (lift > 0) {
    float f = 1;
    Vector3 n;
    if (Sweep(pos, {0, lift + skin, 0}, f, n)) {
      lifted = std::clamp(f * (lift + skin) - skin, 0.0f, lift);
      if (lifted < up) flags |= CollidedAbove;
    } else {
      lifted = lift;
    }
    pos.y += lifted;
  }
  float stepped = std::max(0.0f, lifted - up);

  // 2. Along: slide the horizontal part.
  if (walking) pos = Slide(pos, horizontal, true, flags);

  // 3. Down: undo the step and fall; probe one skin further to feel the ground.
  float drop = stepped + down;
  float probe = drop + skin;
  float f = 1;
  Vector3 n, at;
  if (probe > kMinMove && Sweep(pos, {0, -probe, 0}, f, n, &at)) {
    float dist = std::max(0.0f, f * probe - skin);
    pos.y -= std::min(drop, dist);
    if (n.y >= walkable) {
      grounded = true;
      flags |= CollidedBelow;
    } else if (stepped > 0) {
      // Resting on the edge of a step: fine if the step's top is walkable.
      Vector3 inward{at.x - pos.x, 0, at.z - pos.z};
      inward = inward.SqrMagnitude() > 1e-10f ? inward.Normalized() : Vector3::Zero();
      float bottom = start.y - std::max(height, 2 * radius) * 0.5f;
      if (at.y - bottom > maxStep) return false;
      RaycastHit top;
      uint32_t mask = physics_->matrix_[gameObject->layer & 31];
      if (!physics_->RaycastImpl(at + inward * 0.05f + Vector3{0, 0.05f, 0}, Vector3::Down(), 0.1f, &top, mask,
                                 TriggerQuery::Ignore, nullptr) ||
          top.normal.y < walkable || top.collider == this)
        return false;
      grounded = true;
      flags |= CollidedBelow;
    } else {
      // Too steep to stand on: slide down it.
      flags |= CollidedSides;
      float rest = drop - std::min(drop, dist);
      if (rest > kMinMove) pos = Slide(pos, Vector3::ProjectOnPlane({0, -rest, 0}, n), false, flags);
    }
  } else {
    pos.y -= drop;
  }
  return true;
}

uint32_t CharacterMover::Move(Vector3 delta) {
  if (!delta.IsFinite()) {
    Log::Error(Describe() + ": rejected a non-finite move");
    return flags_;
  }
  if (!IsActiveAndEnabled()) return 0;
  const float dt = Time::InFixedStep() ? Time::FixedDeltaTime() : Time::DeltaTime();
  Vector3 startObject = transform->Position();
  uint32_t flags = 0;
  bool grounded = false;
  Vector3 moved = delta;
  if (physics_ && detectCollisions && !placed_) {
    // Detecting again: back in the world before this move, not at the next step.
    physics_->MarkPending(this);
    physics_->Flush();
  }
  if (physics_ && placed_ && detectCollisions && shape_) {
    physics_->Flush();
    const float maxStep = std::isfinite(stepOffset) ? std::clamp(stepOffset, 0.0f, std::max(0.0f, height)) : 0.0f;
    const Vector3 start = phys::FromBt(phys::ColliderPose(this).getOrigin());
    Vector3 pos = start;
    // A step that does not end on walkable ground is taken back: walk as if there were no step offset.
    if (!Attempt(start, delta, maxStep, pos, flags, grounded)) {
      flags = 0;
      grounded = false;
      Attempt(start, delta, 0.0f, pos, flags, grounded);
    }
    moved = pos - start;
  }
  transform->SetPosition(startObject + moved);
  if (object_) {
    object_->setWorldTransform(phys::ColliderPose(this));
    physics_->UpdateAabb(object_.get());
    seenVersion_ = transform->Version();
  }
  grounded_ = grounded;
  flags_ = flags;
  velocity_ = dt > 0 ? moved / dt : Vector3::Zero();
  return flags;
}

uint32_t CharacterMover::SimpleMove(Vector3 speed) {
  if (!speed.IsFinite()) {
    Log::Error(Describe() + ": rejected a non-finite move");
    return flags_;
  }
  const float dt = Time::DeltaTime();
  fallSpeed_ = grounded_ ? 0.0f : fallSpeed_ + Physics::Gravity().y * dt;
  return Move(Vector3{speed.x, 0, speed.z} * dt + Vector3{0, fallSpeed_ * dt, 0});
}

}  // namespace bl

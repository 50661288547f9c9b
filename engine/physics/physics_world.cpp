// The world and its step: bookkeeping of colliders and bodies, hand-moved
// transforms taken in, the Bullet step, and the poses written back.
// Queries, contacts and wheels have files of their own.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <LinearMath/btTransformUtil.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace bl {

using phys::FromBt;
using phys::Kind;
using phys::Proxy;
using phys::ProxyOf;
using phys::ToBt;

namespace {

// Bullet treats a mass of 0 as immovable, so a bad mass is raised to this small positive value and
// the body stays dynamic.
constexpr float kMinMass = 1e-4f;

// A trigger moves only if it belongs to a body. A plain solid never counts, so a fixed trigger
// zone makes no pair with static scenery.
bool IsMoving(const Proxy& p) { return p.kind == Kind::Body || p.kind == Kind::Mover || (p.kind == Kind::Trigger && p.body); }

// Which world objects may touch at all: the layer matrix, nothing with
// itself, triggers only where something moves, solids only where something
// is dynamic.
bool PairAllowed(const Proxy& a, const Proxy& b, const std::array<uint32_t, 32>& matrix) {
  if (a.empty || b.empty) return false;
  // Keeps a trigger carried by a body from reacting to that same body's solid colliders.
  if (a.body && a.body == b.body) return false;
  // One direction is enough, because IgnoreLayerCollision writes both halves of the matrix.
  if (!((matrix[a.layer & 31] >> (b.layer & 31)) & 1u)) return false;
  // Decided before the dynamic test below, so a kinematic body or a mover still sets off a trigger
  // although neither is dynamic.
  if (a.kind == Kind::Trigger || b.kind == Kind::Trigger) return IsMoving(a) || IsMoving(b);
  if (a.kind == Kind::Mover && b.kind == Kind::Mover) return false;
  // Kinematic against static, or against another kinematic body, ends here without a pair.
  return a.dynamic || b.dynamic;
}

// Surfaces in contact use the average of their materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                      const btCollisionObjectWrapper* w1, int, int i1) {
  const Collider* a = phys::LeafCollider(w0, i0);
  const Collider* b = phys::LeafCollider(w1, i1);
  // If either side cannot be mapped to a collider, the values Bullet combined from the two objects
  // stay in place.
  if (a && b) {
    auto friction = [](const Collider* c) { return std::isfinite(c->material.friction) ? std::max(0.0f, c->material.friction) : 0.6f; };
    auto bounce = [](const Collider* c) {
      return std::isfinite(c->material.bounciness) ? Mathf::Clamp01(c->material.bounciness) : 0.0f;
    };
    // Frictions of 0.6 and 0.2 give 0.4. A negative friction has been read as 0 and a non-finite
    // one as 0.6, so a bad setting cannot reach the solver.
    cp.m_combinedFriction = (friction(a) + friction(b)) * 0.5f;
    cp.m_combinedRestitution = (bounce(a) + bounce(b)) * 0.5f;
  }
  return true;
}

// A mirrored object has negative scale; shapes are sized by magnitude, so the sign is dropped.
Vector3 AbsScale(const Transform& t) {
  Vector3 s = t.LossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Bit-equal, so a NaN setting counts as unchanged and is reported once.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameScale(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

// A quaternion and its negation are the same rotation, hence the absolute value of the dot
// product. Shifts below about a thousandth of a millimetre count as no move, which keeps rounding
// noise from waking bodies.
bool SameTransform(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

}  // namespace

// ---- the Bullet world -----------------------------------------------------------

Physics::World::World(const std::array<uint32_t, 32>* matrix, Vector3 gravity) {
  // The filter keeps a pointer, not a copy: later changes to the matrix are seen by the next pair
  // test, and the matrix must outlive this world.
  filter.matrix = matrix;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Static objects keep their bounds until we move them ourselves.
  world.setForceUpdateAllAabbs(false);
  world.setGravity(ToBt(gravity));
}

namespace phys {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const Proxy* a = ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  const Proxy* b = ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  // Objects that do not carry our Proxy are outside the layer rules and pair with everything.
  if (!a || !b) return true;
  return PairAllowed(*a, *b, *matrix);
}

// Place stores the collider in each shape it builds, so a contact on a compound's child is
// answered by the shape itself. Where the shape carries no pointer, the object and index decide.
const Collider* LeafCollider(const btCollisionObjectWrapper* w, int index) {
  if (!ProxyOf(w->getCollisionObject())) return nullptr;
  if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<const Collider*>(p);
  return ColliderOf(w->getCollisionObject(), index);
}

Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
  const Proxy* p = ProxyOf(o);
  if (!p) return nullptr;
  // Everything but a body holds exactly one collider, so the index, which may be a mesh triangle,
  // plays no part.
  if (p->kind != Kind::Body) return p->collider;
  const btCollisionShape* shape = o->getCollisionShape();
  if (!shape || !shape->isCompound()) return nullptr;
  auto* cs = static_cast<const btCompoundShape*>(shape);
  // An index outside the compound can still be resolved if there is just one child; with several
  // the collider is unknown and null is returned.
  if (childIndex < 0 || childIndex >= cs->getNumChildShapes()) {
    if (cs->getNumChildShapes() != 1) return nullptr;
    childIndex = 0;
  }
  return static_cast<Collider*>(cs->getChildShape(childIndex)->getUserPointer());
}

bool IsMover(const Collider* c) { return c->IsMover(); }

// The centre goes through the full transform, scale included. Movers ignore their object's
// rotation, so the capsule stays upright however the object is turned.
btTransform ColliderPose(const Collider* c) {
  Vector3 p = c->transform->TransformPoint(c->center);
  Quaternion q = IsMover(c) ? Quaternion::Identity() : c->transform->Rotation();
  return Pose(p, q);
}

// Gives the collider's pose in the body's space, leaving out the body's scale, which the shape's
// size already includes. For an unrotated body at x = 10 and a collider centred at x = 12 the
// local x is 2.
btTransform PoseOnBody(const Collider* c, const Rigidbody* rb) {
  btTransform bodyPose = Pose(rb->transform->Position(), rb->transform->Rotation());
  return bodyPose.inverse() * ColliderPose(c);
}

}  // namespace phys

Physics::Physics() {
  // Every bit set: all layers collide until IgnoreLayerCollision clears some.
  matrix_.fill(0xffffffffu);
  world_ = std::make_unique<World>(&matrix_, gravity_);
  // This hook is global to Bullet, and Bullet calls it just for objects flagged
  // CF_CUSTOM_MATERIAL_CALLBACK, which Place and ApplyBodySettings set.
  gContactAddedCallback = CombineMaterials;
  // Room for a busy level's contacts from the start, so the first crowded
  // steps of a run do not grow the lists (they still grow past this).
  constexpr size_t kPairs = 128, kPoints = 512;
  for (auto* list : {&pairs_, &current_, &next_, &gone_}) list->reserve(kPairs);
  for (auto* list : {&pairPoints_, &stepPoints_}) list->reserve(kPoints);
  records_.reserve(kPoints);
  enters_.reserve(kPairs);
  for (int i = 0; i < 2; ++i) {  // a delivery and one nested in it
    auto& level = scratch_.levels.emplace_back(std::make_unique<DeliveryScratch>());
    level->forA.points.reserve(8);
    level->forB.points.reserve(8);
    level->components.reserve(16);
    level->exits.reserve(8);
  }
}

// Takes things down from the dependent side: joints before the bodies they tie, colliders before
// the compounds they sit in, and the world last because the removals still use it. Each component
// loses its physics_ pointer, as it may live on after the module.
Physics::~Physics() {
  for (Joint* j : std::vector<Joint*>(joints_)) {
    JointDisabled(j);
    j->physics_ = nullptr;
  }
  for (Collider* c : std::vector<Collider*>(colliders_)) {
    c->transform->Unwatch();
    Unplace(c);
    c->physics_ = nullptr;
    c->pending_ = false;
  }
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) {
    rb->transform->Unwatch();
    RemoveBodyFromWorld(rb);
    rb->physics_ = nullptr;
  }
  colliders_.clear();
  bodies_.clear();
  world_.reset();
}

Physics* Physics::Instance(const char* what) {
  Physics* p = Runtime::Get<Physics>();
  if (!p) Log::Error(std::string(what) + ": the physics module is not installed");
  return p;
}

// Pending changes are applied first, so the caller gets a world that already contains colliders
// enabled a moment ago.
btDiscreteDynamicsWorld* Physics::BulletWorld() {
  Flush();
  return &world_->world;
}

Vector3 Physics::Gravity() {
  Physics* p = Runtime::Get<Physics>();
  return p ? p->gravity_ : kDefaultGravity;
}

void Physics::SetGravity(Vector3 g) {
  Physics* p = Instance("SetGravity");
  if (!p) return;
  if (!g.IsFinite()) {
    Log::Error("Physics: rejected a non-finite gravity");
    return;
  }
  // Stored as well as passed to Bullet, because a new scene's world and ApplyBodySettings both
  // read it from here.
  p->gravity_ = g;
  p->world_->world.setGravity(ToBt(g));
  // Bullet hands new gravity to active bodies only. This loop also reaches sleeping ones and wakes
  // them, so a resting body starts to fall the new way.
  for (Rigidbody* rb : p->bodies_)
    if (rb->body_ && rb->builtGravity_) {
      rb->body_->setGravity(ToBt(g));
      rb->body_->activate();
    }
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  Physics* p = Instance("IgnoreLayerCollision");
  if (!p) return;
  // Keeps both the array index and the bit shift within 32 layers.
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("IgnoreLayerCollision: layers must be 0 to 31, got " + std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  // Both directions are written to keep the matrix symmetric: for layers 3 and 5, bit 5 of row 3
  // and bit 3 of row 5.
  for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
    if (ignore)
      p->matrix_[x] &= ~(1u << y);
    else
      p->matrix_[x] |= 1u << y;
  }
  p->Refilter();
}

// A missing module or a layer out of range reads as not ignored, without an error line.
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  Physics* p = Runtime::Get<Physics>();
  if (!p || a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !p->LayersCollide(a, b);
}

// Pairs are filtered when they are made; a matrix change remakes them all.
void Physics::Refilter() {
  auto& objs = world_->world.getCollisionObjectArray();
  for (int i = 0; i < objs.size(); ++i) world_->world.refreshBroadphaseProxy(objs[i]);
}

// ---- stages ------------------------------------------------------------------------

void Physics::OnStage(Stage stage) {
  if (stage == Stage::FixedStep) FixedStep();
  if (stage == Stage::FrameEnd) SampleKinematicVelocities();
}

void Physics::OnSceneLoaded(Scene& /*scene*/) {
  // A fresh world for the new scene; what is alive now (survivors and the new
  // scene's objects) moves over.
  std::unique_ptr<World> old = std::move(world_);
  // The old world stays alive until the end of this function, since objects and joints must be
  // taken out of it before it goes.
  world_ = std::make_unique<World>(&matrix_, gravity_);
  btCollisionObjectArray& objs = old->world.getCollisionObjectArray();
  // Removing an object reorders and shrinks Bullet's own array, so the loops walk a copy.
  std::vector<btCollisionObject*> list(objs.size());
  for (int i = 0; i < objs.size(); ++i) list[i] = objs[i];
  for (btCollisionObject* o : list) {
    if (btRigidBody* b = btRigidBody::upcast(o))
      old->world.removeRigidBody(b);
    else
      old->world.removeCollisionObject(o);
  }
  // A second pass, because a Bullet object holds the handle of the one broad phase it is in and
  // has to leave the old world before it joins the new.
  for (btCollisionObject* o : list) {
    // Adding an object can change its activation state, so the state is saved and forced back;
    // sleeping bodies stay asleep across the load.
    int state = o->getActivationState();
    if (btRigidBody* b = btRigidBody::upcast(o)) {
      world_->world.addRigidBody(b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
      world_->world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    o->forceActivationState(state);
  }
  // Joints go last, when the bodies they connect are already in the new world.
  MoveJoints(*old);
}

// The order matters: scripts' changes are taken in first, wheels and drag act on velocities before
// the solver runs, and poses are written back before CollectPairs, so contact callbacks find
// transforms where the step left them.
void Physics::FixedStep() {
  const float dt = Time::FixedDeltaTime();
  Sync();
  StepWheels(dt);
  for (Rigidbody* rb : bodies_) {
    if (!rb->body_ || rb->builtKinematic_ || !rb->body_->isActive()) continue;
    // Game-style drag: a fraction of the speed is lost each step.
    float d = std::isfinite(rb->drag) ? std::max(0.0f, rb->drag) : 0.0f;
    float ad = std::isfinite(rb->angularDrag) ? std::max(0.0f, rb->angularDrag) : 0.0f;
    // Dividing slows a body without ever reversing it, however large the drag. With drag 5 and a
    // step of 0.02 s the divisor is 1.1, so 10 m/s becomes about 9.09.
    if (d > 0) rb->body_->setLinearVelocity(rb->body_->getLinearVelocity() / (1.0f + d * dt));
    if (ad > 0) rb->body_->setAngularVelocity(rb->body_->getAngularVelocity() / (1.0f + ad * dt));
  }
  // Saved before the solver changes them. ContactVelocity reads these values, so a contact reports
  // the speed of the approach and not what is left after the bounce.
  for (Rigidbody* rb : bodies_) {
    rb->stepVelocity_ = FromBt(rb->body_->getLinearVelocity());
    rb->stepAngular_ = FromBt(rb->body_->getAngularVelocity());
  }
  // Zero substeps tells Bullet to advance by exactly dt in one go, with no time carried over and
  // no interpolated poses.
  world_->world.stepSimulation(dt, 0, dt);
  ++steps_;
  CheckBrokenJoints();
  WriteBack();
  CollectPairs();
}

// ---- registration ----------------------------------------------------------------------

void Physics::ColliderEnabled(Collider* c) {
  // Given once and kept when the collider is disabled and enabled again. Pairs are sorted by
  // serial, so callback order does not depend on memory addresses; 0 means none given yet.
  if (c->serial_ == 0) c->serial_ = nextSerial_++;
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) {
    colliders_.push_back(c);
    c->transform->Watch();
  }
  // Nothing is built yet. The next Flush places it, so settings changed right after enabling are
  // already in the shape.
  MarkPending(c);
}

void Physics::ColliderDisabled(Collider* c) {
  auto it = std::find(colliders_.begin(), colliders_.end(), c);
  if (it != colliders_.end()) {
    colliders_.erase(it);
    c->transform->Unwatch();
  }
  if (c->pending_) {
    // A disabled collider may be destroyed soon, and Flush must not find a pointer to it in the
    // list.
    pending_.erase(std::remove(pending_.begin(), pending_.end(), c), pending_.end());
    c->pending_ = false;
  }
  Unplace(c);
  dirty_ = true;
  c->physics_ = nullptr;  // enabling again looks the module up afresh
  // Comes last because it runs scripts' exit callbacks; by then the collider is out of the lists
  // and the world.
  DropPairsOf(c);
}

// The flag keeps a collider from entering the list twice, however many changes ask for it before
// the next Flush.
void Physics::MarkPending(Collider* c) {
  if (!c->pending_) {
    c->pending_ = true;
    pending_.push_back(c);
  }
  dirty_ = true;
}

void Physics::BodyEnabled(Rigidbody* rb) {
  // The Bullet body survives disabling, so this block runs on the first enable alone. The mass of
  // 1 is replaced in ApplyBodySettings, and there is no motion state because WriteBack reads the
  // poses itself.
  if (!rb->body_) {
    rb->compound_ = std::make_unique<btCompoundShape>(true, 2);
    rb->empty_ = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, rb->empty_.get());
    rb->body_ = std::make_unique<btRigidBody>(info);
    rb->proxy_ = std::make_unique<Proxy>();
    rb->proxy_->kind = Kind::Body;
    rb->proxy_->body = rb;
    rb->body_->setUserPointer(rb->proxy_.get());
  }
  TeleportBody(rb, true);
  rb->sampled_ = false;
  bodies_.push_back(rb);
  rb->transform->Watch();
  rb->builtMass_ = -1;  // settings are applied afresh
  // Puts the body in the world at once, even with no shape, because NearestBody finds only bodies
  // that are in the world and the colliders marked below will look for it.
  RebuildBody(rb);
  // Restores what BodyDisabled saved. It has to follow RebuildBody, which may write velocities of
  // its own through ApplyBodySettings.
  rb->body_->setLinearVelocity(ToBt(rb->pendingVelocity_));
  rb->body_->setAngularVelocity(ToBt(rb->pendingAngular_));
  // Colliders below that have no nearer body now belong to this one.
  for (Collider* c : rb->gameObject->GetComponentsInChildren<Collider>())
    if (c->physics_ == this && c->IsActiveAndEnabled()) MarkPending(c);
}

void Physics::BodyDisabled(Rigidbody* rb) {
  if (rb->body_) {
    rb->pendingVelocity_ = FromBt(rb->body_->getLinearVelocity());
    rb->pendingAngular_ = FromBt(rb->body_->getAngularVelocity());
  }
  // The colliders outlive their body: at the next Flush they go to a body higher up or become
  // static. This body is out of the world by then, so NearestBody no longer returns it.
  for (Collider* c : std::vector<Collider*>(colliders_))
    if (c->body_ == rb) {
      Unplace(c);
      MarkPending(c);
    }
  DetachJoints(rb);
  RemoveBodyFromWorld(rb);
  auto it = std::find(bodies_.begin(), bodies_.end(), rb);
  if (it != bodies_.end()) {
    bodies_.erase(it);
    rb->transform->Unwatch();
  }
  rb->physics_ = nullptr;
}

void Physics::WheelEnabled(WheelCollider* w) {
  if (std::find(wheels_.begin(), wheels_.end(), w) == wheels_.end()) wheels_.push_back(w);
}
void Physics::WheelDisabled(WheelCollider* w) {
  wheels_.erase(std::remove(wheels_.begin(), wheels_.end(), w), wheels_.end());
  // A wheel that is off takes no part in StepWheels, so its last ground contact must not linger.
  w->grounded_ = false;
}

// Starts at the collider's own object and climbs, so the closest body wins. Null means the
// collider is static.
Rigidbody* Physics::NearestBody(Collider* c) const {
  for (const Transform* t = c->transform; t; t = t->Parent())
    for (const auto& comp : t->gameObject->Components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && !rb->IsDestroying() && rb->physics_ == this && rb->inWorld_) return rb;
    }
  return nullptr;
}

void Physics::Flush() {
  if (!dirty_) return;
  // Cleared before the work, so a change marked while colliders are being placed is picked up by
  // the next Flush.
  dirty_ = false;
  // The pending list is taken whole; both buffers keep their capacity.
  std::vector<Collider*> list;
  // The local list first takes the spare buffer, then trades it for the pending entries. Anything
  // marked during the loop lands in pending_ and does not disturb the list being walked.
  list.swap(flushing_);
  list.clear();
  list.swap(pending_);
  for (Collider* c : list) {
    c->pending_ = false;
    if (c->IsActiveAndEnabled()) Place(c);
  }
  list.clear();
  if (list.capacity() > flushing_.capacity()) flushing_.swap(list);
  // Bodies come after all colliders, so one that gained five of them is rebuilt once and not five
  // times.
  for (Rigidbody* rb : bodies_)
    if (rb->shapeDirty_) RebuildBody(rb);
}

void Physics::Place(Collider* c) {
  // The old shape must leave its compound or world object before it is freed below, or Bullet
  // would keep a dangling pointer.
  Unplace(c);
  Vector3 scale = AbsScale(*c->transform);
  c->shape_.reset();
  c->shape_ = c->MakeShape(scale);
  // What the shape was built from. Sync compares against these values, and they are stored even
  // when no shape came out, so a failed build is not repeated until something changes.
  c->builtParams_ = c->Params();
  c->builtScale_ = scale;
  c->builtTrigger_ = c->isTrigger;
  c->builtLayer_ = c->gameObject->layer;
  c->seenVersion_ = c->transform->Version();
  if (!c->shape_) return;
  c->shape_->setUserPointer(c);
  Rigidbody* rb = c->IsMover() ? nullptr : NearestBody(c);
  c->body_ = rb;
  c->bodyEpoch_ = Transform::TreeEpoch();
  // Solid colliders on a body become children of its compound. Triggers, and shapes that can only
  // be static, get a world object of their own.
  if (rb && !c->isTrigger && !c->StaticOnly()) {
    rb->compound_->addChildShape(phys::PoseOnBody(c, rb), c->shape_.get());
    rb->children_.push_back(c);
    rb->shapeDirty_ = true;
    dirty_ = true;
    c->inCompound_ = true;
  } else {
    if (!c->proxy_) c->proxy_ = std::make_unique<Proxy>();  // kept while unplaced: a blinking zone allocates nothing
    Proxy& p = *c->proxy_;
    p = Proxy{};
    p.kind = c->IsMover() ? Kind::Mover : (c->isTrigger ? Kind::Trigger : Kind::Solid);
    p.collider = c;
    // Set even though the object stands apart from the body: PairAllowed uses it to keep the two
    // from pairing, and it marks a trigger as moving.
    p.body = rb;
    p.layer = c->gameObject->layer;
    c->object_ = std::make_unique<btCollisionObject>();
    btCollisionObject* o = c->object_.get();
    o->setCollisionShape(c->shape_.get());
    o->setWorldTransform(phys::ColliderPose(c));
    o->setInterpolationWorldTransform(o->getWorldTransform());
    o->setUserPointer(&p);
    o->setFriction(c->material.friction);
    o->setRestitution(c->material.bounciness);
    bool moving = p.kind == Kind::Mover || (p.kind == Kind::Trigger && rb);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Contacts are still found and can be reported, but the solver applies no push.
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    world_->world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Bullet skips a pair when both sides are inactive. A mover or carried trigger therefore never
    // sleeps, or it would miss sleeping bodies, while static objects rest from the start.
    o->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  }
  c->placed_ = true;
}

// Can be called on a collider that is not placed. The shape itself is kept; Place replaces it.
void Physics::Unplace(Collider* c) {
  if (c->inCompound_ && c->body_) {
    Rigidbody* rb = c->body_;
    rb->compound_->removeChildShape(c->shape_.get());
    rb->children_.erase(std::remove(rb->children_.begin(), rb->children_.end(), c), rb->children_.end());
    // Removing a child changes the body's mass distribution and bounds, so the body is queued for
    // a rebuild.
    rb->shapeDirty_ = true;
    dirty_ = true;
  }
  c->inCompound_ = false;
  if (c->object_) {
    world_->world.removeCollisionObject(c->object_.get());
    c->object_.reset();
  }
  c->body_ = nullptr;
  c->placed_ = false;
}

void Physics::AddBodyToWorld(Rigidbody* rb) {
  if (rb->inWorld_) return;
  // Bullet's own groups and masks stay wide open, leaving the whole decision to PairFilter.
  world_->world.addRigidBody(rb->body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (rb->builtKinematic_) rb->body_->forceActivationState(DISABLE_DEACTIVATION);
  rb->inWorld_ = true;
  // Moved by hand since the body was last placed (enabled and moved in one
  // frame, before its colliders were taken in): start from there.
  if (rb->transform->Version() != rb->writtenVersion_) TeleportBody(rb, true);
}

// With `placing` the body starts from this pose with no motion implied. Otherwise it is a move
// inside the world, which also wakes the body and refreshes its bounds so that a query right after
// it finds the new place.
void Physics::TeleportBody(Rigidbody* rb, bool placing) {
  Vector3 p = rb->transform->Position();
  Quaternion q = rb->transform->Rotation();
  btTransform pose = phys::Pose(p, q);
  rb->body_->setWorldTransform(pose);
  if (placing) {
    rb->body_->setInterpolationWorldTransform(pose);
  } else {
    // A kinematic body keeps where it was, so it sweeps there and pushes.
    if (!rb->builtKinematic_) rb->body_->setInterpolationWorldTransform(pose);
    rb->body_->activate(true);
    world_->world.updateSingleAabb(rb->body_.get());
  }
  // Also the pose WriteBack returns to if the body goes non-finite.
  rb->lastPosition_ = p;
  rb->lastRotation_ = q;
  // Marks this transform version as taken in; without it each Sync would see a move by hand and
  // teleport the body again.
  rb->writtenVersion_ = rb->transform->Version();
}

void Physics::RemoveBodyFromWorld(Rigidbody* rb) {
  if (!rb->inWorld_) return;
  world_->world.removeRigidBody(rb->body_.get());
  rb->inWorld_ = false;
}

// The body is taken out and added again because Bullet sorts bodies by kind and hands out gravity
// when they are added. Settings must therefore be applied before AddBodyToWorld.
void Physics::RebuildBody(Rigidbody* rb) {
  RemoveBodyFromWorld(rb);
  bool empty = rb->children_.empty();
  if (!empty) rb->compound_->recalculateLocalAabb();
  // A body without solid colliders gets the empty shape, and the proxy's flag makes pair filter
  // and queries pass over it, yet it still moves and falls.
  rb->body_->setCollisionShape(empty ? rb->empty_.get() : static_cast<btCollisionShape*>(rb->compound_.get()));
  rb->proxy_->empty = empty;
  ApplyBodySettings(rb);
  rb->shapeDirty_ = false;
  AddBodyToWorld(rb);
}

void Physics::ApplyBodySettings(Rigidbody* rb) {
  btRigidBody* b = rb->body_.get();
  // Worked out before builtKinematic_ is overwritten below; afterwards the change could no longer
  // be seen.
  const bool released = rb->builtKinematic_ && !rb->isKinematic;
  rb->releaseVelocitySet_ = false;
  if (rb->isKinematic && !rb->builtKinematic_) {
    // Its velocity counts from now.
    rb->sampled_ = false;
    rb->kinematicVelocity_ = rb->kinematicAngular_ = Vector3::Zero();
  }
  if (!SameBits(rb->mass, rb->builtMass_)) {
    float m = rb->mass;
    if (!std::isfinite(m) || m <= 0) {
      Log::Error(rb->Describe() + ": mass " + std::to_string(m) + " is not positive; using " + std::to_string(kMinMass));
      m = kMinMass;
    }
    rb->usedMass_ = m;
  }
  // The raw value is kept, not the corrected one. A mass of -5 is used as 0.0001 but remembered as
  // -5, so the next Sync finds no change and the error is logged once.
  rb->builtMass_ = rb->mass;
  rb->builtKinematic_ = rb->isKinematic;
  rb->builtGravity_ = rb->useGravity;
  rb->builtFreeze_ = rb->freezeRotation;
  rb->builtLayer_ = rb->gameObject->layer;
  const float m = rb->usedMass_;
  if (rb->isKinematic) {
    b->setMassProps(0, btVector3(0, 0, 0));
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    // With no shape to derive it from, inertia is a tenth of the mass on each axis, so 10 kg gives
    // 1. Zero would stop torques from turning the body.
    if (rb->children_.empty())
      inertia = btVector3(1, 1, 1) * (0.1f * m);
    else
      rb->compound_->calculateLocalInertia(m, inertia);
    b->setMassProps(m, inertia);
    if (released) {
      // Let go where the animation was taking it.
      b->setInterpolationWorldTransform(b->getWorldTransform());
      b->setLinearVelocity(ToBt(rb->kinematicVelocity_));
      b->setAngularVelocity(ToBt(rb->kinematicAngular_));
    }
  }
  // Both flags are cleared first, since setMassProps with mass 0 marks the body static and a
  // former kinematic flag would otherwise stay.
  int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (rb->isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b->setCollisionFlags(flags);
  b->updateInertiaTensor();
  // The flag is needed besides the value: without it Bullet would give the body world gravity
  // again when it is added.
  if (rb->useGravity) {
    b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(ToBt(gravity_));
  } else {
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
  }
  b->setAngularFactor(rb->freezeRotation ? 0.0f : 1.0f);
  // Bullet's damping is off because FixedStep applies drag itself.
  b->setDamping(0, 0);
  b->setSleepingThresholds(0.1f, 0.1f);
  if (!rb->children_.empty()) {
    // Only a fallback for the whole body; where both colliders are known, CombineMaterials sets
    // each contact from their own materials.
    b->setFriction(rb->children_[0]->material.friction);
    b->setRestitution(rb->children_[0]->material.bounciness);
  }
  rb->proxy_->dynamic = !rb->isKinematic;
  rb->proxy_->layer = rb->gameObject->layer;
  // A kinematic body's no-sleep state resists activate(), so it has to be forced off or the
  // released body would never sleep.
  if (!rb->isKinematic && b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
  b->activate(true);
}

// ---- sync -------------------------------------------------------------------------------

void Physics::SyncTransforms() {
  if (Physics* p = Instance("SyncTransforms")) p->Sync();
}

void Physics::UpdateColliderPose(Collider* c) {
  c->seenVersion_ = c->transform->Version();
  // Rescaled, or moved under another body (or out from under one): rebuild.
  // Bodies coming and going re-place their colliders themselves, so the body
  // is looked up again only after the tree changed shape.
  bool rehomed = false;
  // Comparing the tree's epoch spares the climb through the parents on ordinary moves.
  if (!c->IsMover() && c->bodyEpoch_ != Transform::TreeEpoch()) {
    c->bodyEpoch_ = Transform::TreeEpoch();
    rehomed = NearestBody(c) != c->body_;
  }
  if (rehomed || !SameScale(AbsScale(*c->transform), c->builtScale_)) {
    Place(c);
    return;
  }
  if (c->inCompound_) {
    Rigidbody* rb = c->body_;
    // A collider carried along by its body keeps the same local pose, so the comparison below
    // finds nothing to do and the body is not woken.
    btTransform local = phys::PoseOnBody(c, rb);
    btCompoundShape* cs = rb->compound_.get();
    for (int i = 0; i < cs->getNumChildShapes(); ++i) {
      if (cs->getChildShape(i) != c->shape_.get()) continue;
      if (!SameTransform(cs->getChildTransform(i), local)) {
        cs->updateChildTransform(i, local, true);
        rb->body_->activate();
      }
      break;
    }
  } else if (c->object_) {
    btTransform pose = phys::ColliderPose(c);
    btCollisionObject* o = c->object_.get();
    if (!SameTransform(pose, o->getWorldTransform())) {
      o->setWorldTransform(pose);
      if (o->isStaticObject()) {
        // A static collider moved by script: keep it awake and wake what rests on it,
        // so sleeping bodies fall or leave its trigger.
        o->forceActivationState(ACTIVE_TAG);
        btCollisionDispatcher& d = world_->dispatcher;
        for (int i = 0; i < d.getNumManifolds(); ++i) {
          btPersistentManifold* m = d.getManifoldByIndexInternal(i);
          const btCollisionObject* other = m->getBody0() == o ? m->getBody1() : (m->getBody1() == o ? m->getBody0() : nullptr);
          if (other) const_cast<btCollisionObject*>(other)->activate(true);
        }
      }
      // Bullet does not refresh the bounds of inactive objects here, so without this call the
      // broad phase and queries would still use the old place.
      world_->world.updateSingleAabb(o);
    }
  }
}

void Physics::UpdateAabb(btCollisionObject* o) { world_->world.updateSingleAabb(o); }

// Before a query: only what moved since the last look, so a script's move is
// seen by its next ray while still colliders cost nothing.
void Physics::SyncMoved() {
  Transform::TakeMoved(moved_);
  for (Transform* t : moved_) {
    for (const auto& comp : t->gameObject->Components()) {
      Component* k = comp.get();
      if (auto* rb = dynamic_cast<Rigidbody*>(k)) {
        // A pose set by WriteBack has its version stored in writtenVersion_, so only moves from
        // elsewhere count as teleports.
        if (rb->physics_ == this && rb->inWorld_ && rb->transform->Version() != rb->writtenVersion_)
          TeleportBody(rb, false);
      } else if (auto* c = dynamic_cast<Collider*>(k)) {
        if (c->physics_ == this && c->placed_ && !c->pending_ && c->transform->Version() != c->seenVersion_)
          UpdateColliderPose(c);
      }
    }
  }
}

// Flushes twice: first to place what is pending so it can be compared, then to rebuild what the
// comparison found changed. Settings are plain fields that scripts write directly, so comparing is
// how a change is noticed.
void Physics::Sync() {
  Flush();
  for (Rigidbody* rb : bodies_) {
    if (!SameBits(rb->mass, rb->builtMass_) || rb->isKinematic != rb->builtKinematic_ || rb->useGravity != rb->builtGravity_ ||
        rb->freezeRotation != rb->builtFreeze_ || rb->gameObject->layer != rb->builtLayer_) {
      // Settings travel through the same flag as shape changes, and RebuildBody applies both.
      rb->shapeDirty_ = true;
      dirty_ = true;
    }
    if (rb->transform->Version() != rb->writtenVersion_) TeleportBody(rb, false);  // moved by hand
  }
  for (Collider* c : colliders_) {
    if (c->pending_) continue;
    if (c->isTrigger != c->builtTrigger_ || !SameBits(c->Params(), c->builtParams_)) {
      MarkPending(c);
      continue;
    }
    if (!c->placed_) continue;
    if (c->gameObject->layer != c->builtLayer_) {
      c->builtLayer_ = c->gameObject->layer;
      if (c->object_) {
        // A collider inside a compound has no proxy object of its own in the world; there the
        // body's layer decides the pairs.
        c->proxy_->layer = c->builtLayer_;
        world_->world.refreshBroadphaseProxy(c->object_.get());
      }
    }
    if (c->transform->Version() != c->seenVersion_) UpdateColliderPose(c);
  }
  Flush();
  // Joints follow once bodies and colliders are up to date.
  SyncJoints();
  Transform::TakeMoved(moved_);  // all seen above
}

void Physics::WriteBack() {
  // Bodies below other bodies (a ragdoll's limbs) are written after them, so
  // moving a parent does not carry a child off the pose it was given.
  struct Write {
    Rigidbody* rb;
    int depth;
    size_t order;  // ties keep the body list's order (std::sort needs no buffer)
  };
  thread_local std::vector<Write> writes;
  thread_local std::vector<Collider*> clean;
  writes.clear();
  clean.clear();
  for (Rigidbody* rb : bodies_) {
    btRigidBody* b = rb->body_.get();
    if (!rb->inWorld_ || rb->builtKinematic_ || !b->isActive()) continue;
    const btTransform& t = b->getWorldTransform();
    // The squared length turns non-finite if any component is, so one test covers all three axes.
    if (!phys::Finite(t) || !std::isfinite(b->getLinearVelocity().length2()) ||
        !std::isfinite(b->getAngularVelocity().length2())) {
      Log::Error(rb->Describe() + ": the body went non-finite; put back to its last valid pose");
      btTransform pose = phys::Pose(rb->lastPosition_, rb->lastRotation_);
      b->setWorldTransform(pose);
      b->setInterpolationWorldTransform(pose);
      b->setLinearVelocity(btVector3(0, 0, 0));
      b->setAngularVelocity(btVector3(0, 0, 0));
      b->clearForces();
      // Skips the write, so the transform never receives the broken pose.
      continue;
    }
    int depth = 0;
    // Counts every parent, with or without a body: a root object has depth 0, its grandchild 2.
    for (const Transform* p = rb->transform->Parent(); p; p = p->Parent()) ++depth;
    writes.push_back({rb, depth, writes.size()});
    // Colliders untouched since we last looked stay in step with the body.
    for (Collider* c : rb->children_)
      if (c->transform->Version() == c->seenVersion_) clean.push_back(c);
  }
  std::sort(writes.begin(), writes.end(),
            [](const Write& a, const Write& b) { return a.depth != b.depth ? a.depth < b.depth : a.order < b.order; });
  for (const Write& w : writes) {
    Rigidbody* rb = w.rb;
    const btTransform& t = rb->body_->getWorldTransform();
    rb->lastPosition_ = FromBt(t.getOrigin());
    rb->lastRotation_ = FromBt(t.getRotation());
    rb->transform->SetPositionAndRotation(rb->lastPosition_, rb->lastRotation_);
    // Read after the write. Since parents go first, no later write to a parent body moves this
    // transform and makes it look hand-moved.
    rb->writtenVersion_ = rb->transform->Version();
  }
  // Done after all writes, because each one moves the colliders below it. Those moved by a script
  // are not in the list and keep their old version, so Sync still looks at them.
  for (Collider* c : clean) c->seenVersion_ = c->transform->Version();
}

void Physics::SampleKinematicVelocities() {
  // A pose that stands still this long has stopped; shorter pauses (the
  // frame an animator is switched off) keep the velocity it had.
  constexpr double kStill = 0.1;
  const double now = Time::Now();
  for (Rigidbody* rb : bodies_) {
    if (!rb->inWorld_ || !rb->builtKinematic_) continue;
    // A velocity set by script on a body being released must not be overwritten by a sampled one.
    if (rb->releaseVelocitySet_) {
      if (!rb->isKinematic) continue;  // thrown: the velocity set stands
      rb->releaseVelocitySet_ = false;  // made kinematic again before the step
    }
    const uint64_t version = rb->transform->Version();
    if (rb->sampled_ && version == rb->sampledVersion_) {
      // Measured from the last sample that saw a move, as sampledTime_ does not advance while the
      // pose stands still.
      if (now - rb->sampledTime_ > kStill) rb->kinematicVelocity_ = rb->kinematicAngular_ = Vector3::Zero();
      continue;
    }
    Vector3 p = rb->transform->Position();
    Quaternion q = rb->transform->Rotation();
    const double elapsed = now - rb->sampledTime_;
    if (rb->sampled_ && elapsed > 0) {
      btVector3 lin, ang;
      btTransformUtil::calculateVelocity(phys::Pose(rb->sampledPosition_, rb->sampledRotation_), phys::Pose(p, q),
                                         static_cast<float>(elapsed), lin, ang);
      // Smoothed over a few frames, so one uneven frame does not decide a fall.
      const float keep = std::exp(-static_cast<float>(elapsed) / 0.04f);
      // The weight is for the old value. After 0.02 s it is exp(-0.5), about 0.61, so 39 percent
      // comes from the new sample; longer frames trust the new one more.
      rb->kinematicVelocity_ = Vector3::Lerp(FromBt(lin), rb->kinematicVelocity_, keep);
      rb->kinematicAngular_ = Vector3::Lerp(FromBt(ang), rb->kinematicAngular_, keep);
    } else if (!rb->sampled_) {
      // The first sample has nothing to compare with and only sets the reference pose.
      rb->kinematicVelocity_ = rb->kinematicAngular_ = Vector3::Zero();
    }
    rb->sampled_ = true;
    rb->sampledVersion_ = version;
    rb->sampledTime_ = now;
    rb->sampledPosition_ = p;
    rb->sampledRotation_ = q;
  }
}

}  // namespace bl

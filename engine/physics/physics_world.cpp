#include "engine/physics/physics_world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace bl {

using phys::FromBt;
using phys::Kind;
using phys::Proxy;
using phys::ProxyOf;
using phys::ToBt;

namespace {

// A pair counts as touching from this separation on, and stays touching until
// Bullet drops the contact point.
constexpr float kTouchEnter = 0.001f;
constexpr float kTouchStay = 0.02f;
constexpr float kMaxRayLength = 1e5f;
constexpr float kMinMass = 1e-4f;
// Share of a wheel's side slip its tyre takes out each step.
constexpr float kLateralGrip = 0.7f;

bool IsMoving(const Proxy& p) { return p.kind == Kind::Body || p.kind == Kind::Mover || (p.kind == Kind::Trigger && p.body); }

// Which world objects may touch at all: the layer matrix, nothing with
// itself, triggers only where something moves, solids only where something
// is dynamic.
bool PairAllowed(const Proxy& a, const Proxy& b, const std::array<uint32_t, 32>& matrix) {
  if (a.empty || b.empty) return false;
  if (a.body && a.body == b.body) return false;
  if (!((matrix[a.layer & 31] >> (b.layer & 31)) & 1u)) return false;
  if (a.kind == Kind::Trigger || b.kind == Kind::Trigger) return IsMoving(a) || IsMoving(b);
  if (a.kind == Kind::Mover && b.kind == Kind::Mover) return false;
  return a.dynamic || b.dynamic;
}

struct Filter : btOverlapFilterCallback {
  const std::array<uint32_t, 32>* matrix = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Proxy* a = ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Proxy* b = ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    return PairAllowed(*a, *b, *matrix);
  }
};

// The collider behind one side of a narrow-phase contact.
const Collider* LeafCollider(const btCollisionObjectWrapper* w, int index) {
  if (!ProxyOf(w->getCollisionObject())) return nullptr;
  if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<const Collider*>(p);
  return phys::ColliderOf(w->getCollisionObject(), index);
}

// Surfaces in contact use the average of their materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                      const btCollisionObjectWrapper* w1, int, int i1) {
  const Collider* a = LeafCollider(w0, i0);
  const Collider* b = LeafCollider(w1, i1);
  if (a && b) {
    auto friction = [](const Collider* c) { return std::isfinite(c->material.friction) ? std::max(0.0f, c->material.friction) : 0.6f; };
    auto bounce = [](const Collider* c) {
      return std::isfinite(c->material.bounciness) ? Mathf::Clamp01(c->material.bounciness) : 0.0f;
    };
    cp.m_combinedFriction = (friction(a) + friction(b)) * 0.5f;
    cp.m_combinedRestitution = (bounce(a) + bounce(b)) * 0.5f;
  }
  return true;
}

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

bool SameTransform(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

GameObject* ContactObject(Collider* c) {
  Rigidbody* rb = c->AttachedRigidbody();
  return rb ? rb->gameObject : c->gameObject;
}

Contact Mirror(const Contact& a, Collider* aSide) {
  Contact b;
  b.collider = aSide;
  b.gameObject = ContactObject(aSide);
  b.rigidbody = aSide->AttachedRigidbody();
  b.thisCollider = a.collider;
  b.points = a.points;
  for (auto& p : b.points) p.normal = -p.normal;
  b.normal = -a.normal;
  b.relativeVelocity = -a.relativeVelocity;
  return b;
}

}  // namespace

// ---- the Bullet world -----------------------------------------------------------

struct Physics::World {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  Filter filter;

  World(const std::array<uint32_t, 32>* matrix, Vector3 gravity) {
    filter.matrix = matrix;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static objects keep their bounds until we move them ourselves.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(ToBt(gravity));
  }
};

namespace phys {

Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
  const Proxy* p = ProxyOf(o);
  if (!p) return nullptr;
  if (p->kind != Kind::Body) return p->collider;
  const btCollisionShape* shape = o->getCollisionShape();
  if (!shape || !shape->isCompound()) return nullptr;
  auto* cs = static_cast<const btCompoundShape*>(shape);
  if (childIndex < 0 || childIndex >= cs->getNumChildShapes()) {
    if (cs->getNumChildShapes() != 1) return nullptr;
    childIndex = 0;
  }
  return static_cast<Collider*>(cs->getChildShape(childIndex)->getUserPointer());
}

btTransform ColliderPose(const Collider* c) {
  Vector3 p = c->transform->TransformPoint(c->center);
  Quaternion q = dynamic_cast<const CharacterMover*>(c) ? Quaternion::Identity() : c->transform->Rotation();
  return Pose(p, q);
}

}  // namespace phys

size_t Physics::PairHash::operator()(const PairKey& k) const noexcept {
  auto h = std::hash<const void*>{};
  return h(k.a) * 31u ^ h(k.b);
}

Physics::Physics() {
  matrix_.fill(0xffffffffu);
  world_ = std::make_unique<World>(&matrix_, gravity_);
  gContactAddedCallback = CombineMaterials;
}

Physics::~Physics() {
  for (Collider* c : std::vector<Collider*>(colliders_)) {
    Unplace(c);
    c->physics_ = nullptr;
    c->pending_ = false;
  }
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) {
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
  p->gravity_ = g;
  p->world_->world.setGravity(ToBt(g));
  for (Rigidbody* rb : p->bodies_)
    if (rb->body_ && rb->builtGravity_) {
      rb->body_->setGravity(ToBt(g));
      rb->body_->activate();
    }
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  Physics* p = Instance("IgnoreLayerCollision");
  if (!p) return;
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("IgnoreLayerCollision: layers must be 0 to 31, got " + std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
    if (ignore)
      p->matrix_[x] &= ~(1u << y);
    else
      p->matrix_[x] |= 1u << y;
  }
  p->Refilter();
}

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
}

void Physics::OnSceneLoaded(Scene& /*scene*/) {
  // A fresh world for the new scene; what is alive now (survivors and the new
  // scene's objects) moves over.
  std::unique_ptr<World> old = std::move(world_);
  world_ = std::make_unique<World>(&matrix_, gravity_);
  btCollisionObjectArray& objs = old->world.getCollisionObjectArray();
  std::vector<btCollisionObject*> list(objs.size());
  for (int i = 0; i < objs.size(); ++i) list[i] = objs[i];
  for (btCollisionObject* o : list) {
    if (btRigidBody* b = btRigidBody::upcast(o))
      old->world.removeRigidBody(b);
    else
      old->world.removeCollisionObject(o);
  }
  for (btCollisionObject* o : list) {
    int state = o->getActivationState();
    if (btRigidBody* b = btRigidBody::upcast(o)) {
      world_->world.addRigidBody(b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
      world_->world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    o->forceActivationState(state);
  }
}

void Physics::FixedStep() {
  const float dt = Time::FixedDeltaTime();
  Sync();
  StepWheels(dt);
  for (Rigidbody* rb : bodies_) {
    if (!rb->body_ || rb->builtKinematic_ || !rb->body_->isActive()) continue;
    // Game-style drag: a fraction of the speed is lost each step.
    float d = std::isfinite(rb->drag) ? std::max(0.0f, rb->drag) : 0.0f;
    float ad = std::isfinite(rb->angularDrag) ? std::max(0.0f, rb->angularDrag) : 0.0f;
    if (d > 0) rb->body_->setLinearVelocity(rb->body_->getLinearVelocity() / (1.0f + d * dt));
    if (ad > 0) rb->body_->setAngularVelocity(rb->body_->getAngularVelocity() / (1.0f + ad * dt));
  }
  for (Rigidbody* rb : bodies_) {
    rb->stepVelocity_ = FromBt(rb->body_->getLinearVelocity());
    rb->stepAngular_ = FromBt(rb->body_->getAngularVelocity());
  }
  world_->world.stepSimulation(dt, 0, dt);
  ++steps_;
  WriteBack();
  CollectPairs();
}

// ---- registration ----------------------------------------------------------------------

void Physics::ColliderEnabled(Collider* c) {
  if (c->serial_ == 0) c->serial_ = nextSerial_++;
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
  MarkPending(c);
}

void Physics::ColliderDisabled(Collider* c) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  if (c->pending_) {
    pending_.erase(std::remove(pending_.begin(), pending_.end(), c), pending_.end());
    c->pending_ = false;
  }
  Unplace(c);
  dirty_ = true;
  c->physics_ = nullptr;  // enabling again looks the module up afresh
  DropPairsOf(c);
}

void Physics::MarkPending(Collider* c) {
  if (!c->pending_) {
    c->pending_ = true;
    pending_.push_back(c);
  }
  dirty_ = true;
}

void Physics::BodyEnabled(Rigidbody* rb) {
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
  btTransform pose = phys::Pose(rb->transform->Position(), rb->transform->Rotation());
  rb->body_->setWorldTransform(pose);
  rb->body_->setInterpolationWorldTransform(pose);
  rb->lastPosition_ = rb->transform->Position();
  rb->lastRotation_ = rb->transform->Rotation();
  rb->writtenVersion_ = rb->transform->Version();
  bodies_.push_back(rb);
  rb->builtMass_ = -1;  // settings are applied afresh
  RebuildBody(rb);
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
  for (Collider* c : std::vector<Collider*>(colliders_))
    if (c->body_ == rb) {
      Unplace(c);
      MarkPending(c);
    }
  RemoveBodyFromWorld(rb);
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
  rb->physics_ = nullptr;
}

void Physics::WheelEnabled(WheelCollider* w) {
  if (std::find(wheels_.begin(), wheels_.end(), w) == wheels_.end()) wheels_.push_back(w);
}
void Physics::WheelDisabled(WheelCollider* w) {
  wheels_.erase(std::remove(wheels_.begin(), wheels_.end(), w), wheels_.end());
  w->grounded_ = false;
}

Rigidbody* Physics::NearestBody(Collider* c) const {
  for (const Transform* t = c->transform; t; t = t->Parent())
    for (Rigidbody* rb : t->gameObject->GetComponents<Rigidbody>())
      if (rb->physics_ == this && rb->inWorld_) return rb;
  return nullptr;
}

void Physics::Flush() {
  if (!dirty_) return;
  dirty_ = false;
  std::vector<Collider*> list;
  list.swap(pending_);
  for (Collider* c : list) {
    c->pending_ = false;
    if (c->IsActiveAndEnabled()) Place(c);
  }
  for (Rigidbody* rb : bodies_)
    if (rb->shapeDirty_) RebuildBody(rb);
}

void Physics::Place(Collider* c) {
  Unplace(c);
  Vector3 scale = AbsScale(*c->transform);
  c->shape_.reset();
  c->shape_ = c->MakeShape(scale);
  c->builtParams_ = c->Params();
  c->builtScale_ = scale;
  c->builtTrigger_ = c->isTrigger;
  c->builtLayer_ = c->gameObject->layer;
  c->seenVersion_ = c->transform->Version();
  if (!c->shape_) return;
  c->shape_->setUserPointer(c);
  Rigidbody* rb = c->IsMover() ? nullptr : NearestBody(c);
  c->body_ = rb;
  if (rb && !c->isTrigger && !c->StaticOnly()) {
    // Where the collider sits on its body's object, even when the object
    // was moved by hand since the body was last placed.
    btTransform bodyPose = phys::Pose(rb->transform->Position(), rb->transform->Rotation());
    btTransform local = bodyPose.inverse() * phys::ColliderPose(c);
    rb->compound_->addChildShape(local, c->shape_.get());
    rb->children_.push_back(c);
    rb->shapeDirty_ = true;
    dirty_ = true;
    c->inCompound_ = true;
  } else {
    c->proxy_ = std::make_unique<Proxy>();
    Proxy& p = *c->proxy_;
    p.kind = c->IsMover() ? Kind::Mover : (c->isTrigger ? Kind::Trigger : Kind::Solid);
    p.collider = c;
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
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    world_->world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    o->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  }
  c->placed_ = true;
}

void Physics::Unplace(Collider* c) {
  if (c->inCompound_ && c->body_) {
    Rigidbody* rb = c->body_;
    rb->compound_->removeChildShape(c->shape_.get());
    rb->children_.erase(std::remove(rb->children_.begin(), rb->children_.end(), c), rb->children_.end());
    rb->shapeDirty_ = true;
    dirty_ = true;
  }
  c->inCompound_ = false;
  if (c->object_) {
    world_->world.removeCollisionObject(c->object_.get());
    c->object_.reset();
  }
  c->proxy_.reset();
  c->body_ = nullptr;
  c->placed_ = false;
}

void Physics::AddBodyToWorld(Rigidbody* rb) {
  if (rb->inWorld_) return;
  world_->world.addRigidBody(rb->body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (rb->builtKinematic_) rb->body_->forceActivationState(DISABLE_DEACTIVATION);
  rb->inWorld_ = true;
  // Moved by hand since the body was last placed (enabled and moved in one
  // frame, before its colliders were taken in): start from there.
  if (rb->transform->Version() != rb->writtenVersion_) {
    btTransform pose = phys::Pose(rb->transform->Position(), rb->transform->Rotation());
    rb->body_->setWorldTransform(pose);
    rb->body_->setInterpolationWorldTransform(pose);
    rb->lastPosition_ = rb->transform->Position();
    rb->lastRotation_ = rb->transform->Rotation();
  }
  rb->writtenVersion_ = rb->transform->Version();
}

void Physics::RemoveBodyFromWorld(Rigidbody* rb) {
  if (!rb->inWorld_) return;
  world_->world.removeRigidBody(rb->body_.get());
  rb->inWorld_ = false;
}

void Physics::RebuildBody(Rigidbody* rb) {
  RemoveBodyFromWorld(rb);
  bool empty = rb->children_.empty();
  if (!empty) rb->compound_->recalculateLocalAabb();
  rb->body_->setCollisionShape(empty ? rb->empty_.get() : static_cast<btCollisionShape*>(rb->compound_.get()));
  rb->proxy_->empty = empty;
  ApplyBodySettings(rb);
  rb->shapeDirty_ = false;
  AddBodyToWorld(rb);
}

void Physics::ApplyBodySettings(Rigidbody* rb) {
  btRigidBody* b = rb->body_.get();
  if (!SameBits(rb->mass, rb->builtMass_)) {
    float m = rb->mass;
    if (!std::isfinite(m) || m <= 0) {
      Log::Error(rb->Describe() + ": mass " + std::to_string(m) + " is not positive; using " + std::to_string(kMinMass));
      m = kMinMass;
    }
    rb->usedMass_ = m;
  }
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
    if (rb->children_.empty())
      inertia = btVector3(1, 1, 1) * (0.1f * m);
    else
      rb->compound_->calculateLocalInertia(m, inertia);
    b->setMassProps(m, inertia);
  }
  int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (rb->isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b->setCollisionFlags(flags);
  b->updateInertiaTensor();
  if (rb->useGravity) {
    b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(ToBt(gravity_));
  } else {
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
  }
  b->setAngularFactor(rb->freezeRotation ? 0.0f : 1.0f);
  b->setDamping(0, 0);
  b->setSleepingThresholds(0.1f, 0.1f);
  if (!rb->children_.empty()) {
    b->setFriction(rb->children_[0]->material.friction);
    b->setRestitution(rb->children_[0]->material.bounciness);
  }
  rb->proxy_->dynamic = !rb->isKinematic;
  rb->proxy_->layer = rb->gameObject->layer;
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
  if (!SameScale(AbsScale(*c->transform), c->builtScale_) || (!c->IsMover() && NearestBody(c) != c->body_)) {
    Place(c);
    return;
  }
  if (c->inCompound_) {
    Rigidbody* rb = c->body_;
    // Where the collider sits on its body's object, even when the object
    // was moved by hand since the body was last placed.
    btTransform bodyPose = phys::Pose(rb->transform->Position(), rb->transform->Rotation());
    btTransform local = bodyPose.inverse() * phys::ColliderPose(c);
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
      world_->world.updateSingleAabb(o);
    }
  }
}

void Physics::UpdateAabb(btCollisionObject* o) { world_->world.updateSingleAabb(o); }

void Physics::Sync() {
  Flush();
  for (Rigidbody* rb : bodies_) {
    if (!SameBits(rb->mass, rb->builtMass_) || rb->isKinematic != rb->builtKinematic_ || rb->useGravity != rb->builtGravity_ ||
        rb->freezeRotation != rb->builtFreeze_ || rb->gameObject->layer != rb->builtLayer_) {
      rb->shapeDirty_ = true;
      dirty_ = true;
    }
    if (rb->transform->Version() != rb->writtenVersion_) {
      // Moved by hand: teleport (a kinematic body sweeps there and pushes).
      btTransform pose = phys::Pose(rb->transform->Position(), rb->transform->Rotation());
      rb->body_->setWorldTransform(pose);
      if (!rb->builtKinematic_) rb->body_->setInterpolationWorldTransform(pose);
      rb->body_->activate(true);
      world_->world.updateSingleAabb(rb->body_.get());
      rb->lastPosition_ = rb->transform->Position();
      rb->lastRotation_ = rb->transform->Rotation();
      rb->writtenVersion_ = rb->transform->Version();
    }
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
        c->proxy_->layer = c->builtLayer_;
        world_->world.refreshBroadphaseProxy(c->object_.get());
      }
    }
    if (c->transform->Version() != c->seenVersion_) UpdateColliderPose(c);
  }
  Flush();
}

void Physics::WriteBack() {
  for (Rigidbody* rb : bodies_) {
    btRigidBody* b = rb->body_.get();
    if (!rb->inWorld_ || rb->builtKinematic_ || !b->isActive()) continue;
    const btTransform& t = b->getWorldTransform();
    if (!phys::Finite(t) || !std::isfinite(b->getLinearVelocity().length2()) ||
        !std::isfinite(b->getAngularVelocity().length2())) {
      Log::Error(rb->Describe() + ": the body went non-finite; put back to its last valid pose");
      btTransform pose = phys::Pose(rb->lastPosition_, rb->lastRotation_);
      b->setWorldTransform(pose);
      b->setInterpolationWorldTransform(pose);
      b->setLinearVelocity(btVector3(0, 0, 0));
      b->setAngularVelocity(btVector3(0, 0, 0));
      b->clearForces();
      continue;
    }
    // Colliders untouched since we last looked stay in step with the body.
    thread_local std::vector<Collider*> clean;
    clean.clear();
    for (Collider* c : rb->children_)
      if (c->transform->Version() == c->seenVersion_) clean.push_back(c);
    rb->lastPosition_ = FromBt(t.getOrigin());
    rb->lastRotation_ = FromBt(t.getRotation());
    rb->transform->SetPositionAndRotation(rb->lastPosition_, rb->lastRotation_);
    rb->writtenVersion_ = rb->transform->Version();
    for (Collider* c : clean) c->seenVersion_ = c->transform->Version();
  }
}

// ---- contacts and triggers ------------------------------------------------------------------

void Physics::CollectPairs() {
  current_.clear();
  btCollisionDispatcher& d = world_->dispatcher;
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!ProxyOf(o0) || !ProxyOf(o1)) continue;
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      float dist = pt.getDistance();
      if (dist > kTouchStay) continue;
      Collider* c0 = phys::ColliderOf(o0, pt.m_index0);
      Collider* c1 = phys::ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool first = c0 < c1;
      PairKey key{first ? c0 : c1, first ? c1 : c0};
      auto [it, fresh] = current_.try_emplace(key);
      PairState& s = it->second;
      Contact& ca = s.contactA;
      if (fresh) {
        s.trigger = c0->isTrigger || c1->isTrigger;
        s.minDistance = dist;
        ca.collider = key.b;
        ca.gameObject = ContactObject(key.b);
        ca.rigidbody = key.b->AttachedRigidbody();
        ca.thisCollider = key.a;
      }
      s.minDistance = std::min(s.minDistance, dist);
      btVector3 normal = first ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
      btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      ca.points.push_back({FromBt(point), FromBt(normal), dist});
      if (ca.points.size() == 1) {
        ca.normal = FromBt(normal);
        ca.relativeVelocity = ContactVelocity(key.a, FromBt(point)) - ContactVelocity(key.b, FromBt(point));
      }
    }
  }
  // Touching: new pairs need real contact (overlap for triggers), known
  // pairs stay until Bullet drops their points.
  struct Event {
    PairKey key;
    uint64_t sa, sb;
  };
  std::vector<Event> enters, exits;
  std::unordered_map<PairKey, PairState, PairHash> next;
  next.reserve(current_.size());
  for (auto& [key, s] : current_) {
    auto old = pairs_.find(key);
    bool known = old != pairs_.end();
    float enterLimit = s.trigger ? 0.0f : kTouchEnter;
    if (!known && !(s.minDistance < enterLimit || (!s.trigger && s.minDistance <= enterLimit))) continue;
    s.entered = known && old->second.entered;
    if (!known) enters.push_back({key, key.a->serial_, key.b->serial_});
    next.emplace(key, std::move(s));
  }
  std::vector<std::pair<PairKey, PairState>> gone;
  for (auto& [key, s] : pairs_)
    if (!next.count(key)) {
      exits.push_back({key, key.a->serial_, key.b->serial_});
      gone.emplace_back(key, std::move(s));
    }
  pairs_.swap(next);
  auto bySerial = [](const Event& x, const Event& y) { return x.sa != y.sa ? x.sa < y.sa : x.sb < y.sb; };
  std::sort(enters.begin(), enters.end(), bySerial);
  std::sort(exits.begin(), exits.end(), bySerial);
  for (const Event& e : exits)
    for (auto& [key, s] : gone)
      if (key == e.key && s.entered) DeliverPair(key, s, false);
  for (const Event& e : enters) {
    auto it = pairs_.find(e.key);
    if (it == pairs_.end() || it->second.entered) continue;  // dropped by an earlier callback
    it->second.entered = true;
    PairState copy = it->second;
    DeliverPair(e.key, copy, true);
  }
}

Vector3 Physics::ContactVelocity(const Collider* c, Vector3 point) {
  if (!c) return {};
  if (Rigidbody* rb = c->AttachedRigidbody()) {
    if (!rb->InWorld()) return {};
    Vector3 rel = point - FromBt(rb->body_->getCenterOfMassPosition());
    return rb->stepVelocity_ + Vector3::Cross(rb->stepAngular_, rel);
  }
  if (auto* m = dynamic_cast<const CharacterMover*>(c)) return m->Velocity();
  return {};
}

void Physics::DropPairsOf(Collider* c) {
  std::vector<std::pair<PairKey, PairState>> exits;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->first.a == c || it->first.b == c) {
      if (it->second.entered) exits.emplace_back(it->first, std::move(it->second));
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(exits.begin(), exits.end(), [](const auto& x, const auto& y) {
    return x.first.a->serial_ + x.first.b->serial_ < y.first.a->serial_ + y.first.b->serial_;
  });
  for (auto& [key, s] : exits) DeliverPair(key, s, false);
}

void Physics::DeliverPair(const PairKey& key, PairState& state, bool enter) {
  Runtime& rt = Runtime::Current();
  Contact forB = Mirror(state.contactA, key.a);
  auto deliver = [&](Collider* self, Collider* other, const Contact& contact) {
    GameObject* objects[2] = {self->gameObject, nullptr};
    if (Rigidbody* rb = self->AttachedRigidbody(); rb && rb->gameObject != self->gameObject) objects[1] = rb->gameObject;
    for (GameObject* o : objects) {
      if (!o) continue;
      std::vector<Ref<Component>> comps;
      for (const auto& c : o->Components()) comps.emplace_back(c.get());
      for (auto& ref : comps) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (state.trigger) {
          if (enter)
            rt.Call(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
          else
            rt.Call(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
        } else {
          if (enter)
            rt.Call(c, "OnContactEnter", [&] { c->OnContactEnter(contact); });
          else
            rt.Call(c, "OnContactExit", [&] { c->OnContactExit(contact); });
        }
      }
    }
  };
  Ref<Collider> a(key.a), b(key.b);
  deliver(key.a, key.b, state.contactA);
  if (a && b) deliver(key.b, key.a, forB);
}

// ---- wheels ------------------------------------------------------------------------------------

void Physics::StepWheels(float dt) {
  if (wheels_.empty()) return;
  // Wheels on the ground per body share its weight.
  std::unordered_map<Rigidbody*, int> grounded;
  struct Ray {
    WheelCollider* w;
    Rigidbody* rb;
    bool hit;
    RaycastHit h;
    Vector3 up, mount;
  };
  std::vector<Ray> rays;
  for (WheelCollider* w : wheels_) {
    w->body_ = nullptr;
    Rigidbody* rb = w->gameObject->GetComponentInParent<Rigidbody>();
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
    r.hit = !rb->builtKinematic_ && RaycastImpl(mount, -up, susp + radius, &r.h, mask, TriggerQuery::Ignore, rb);
    if (r.hit) grounded[rb]++;
    rays.push_back(r);
  }
  for (Ray& r : rays) {
    WheelCollider* w = r.w;
    btRigidBody* b = r.rb->body_.get();
    float radius = std::isfinite(w->radius) && w->radius > 0 ? w->radius : 0.01f;
    float susp = std::isfinite(w->suspensionDistance) ? std::max(0.0f, w->suspensionDistance) : 0.0f;
    auto finiteOr0 = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    // Non-finite controls are reported once and cleared.
    for (auto [field, name] : {std::pair{&w->motorTorque, "motorTorque"}, std::pair{&w->brakeTorque, "brakeTorque"},
                               std::pair{&w->steerAngle, "steerAngle"}})
      if (!std::isfinite(*field)) {
        Log::Error(w->Describe() + ": rejected a non-finite " + name);
        *field = 0;
      }
    float motor = finiteOr0(w->motorTorque), brake = std::max(0.0f, finiteOr0(w->brakeTorque));
    float steer = finiteOr0(w->steerAngle);
    Quaternion bodyRot = FromBt(b->getWorldTransform().getRotation());
    Vector3 forward = bodyRot * (Quaternion::AngleAxis(steer, Vector3::Up()) * Vector3::Forward());
    w->grounded_ = r.hit;
    if (!r.hit) {
      w->travel_ = susp;
      w->compression_ = 0;
      w->hit_ = {};
      // A free wheel spins up under the motor and stops under the brake.
      float inertia = 0.5f * std::max(1.0f, w->mass) * radius * radius;
      w->angularSpeed_ += motor / inertia * dt;
      w->angularSpeed_ = Mathf::MoveTowards(w->angularSpeed_, 0.0f, brake / inertia * dt);
    } else {
      float travel = std::clamp(r.h.distance - radius, 0.0f, susp);
      float compression = susp - travel;
      // Compression speed from the body's motion now (a finite difference lags a step and rings).
      Vector3 groundV = r.h.rigidbody ? r.h.rigidbody->GetPointVelocity(r.h.point) : Vector3::Zero();
      float speed = -Vector3::Dot(r.rb->GetPointVelocity(r.mount) - groundV, r.up);
      w->travel_ = travel;
      w->compression_ = compression;
      float spring = std::max(0.0f, finiteOr0(w->suspensionSpring));
      float damper = std::max(0.0f, finiteOr0(w->suspensionDamper));
      float load = std::max(0.0f, spring * compression + damper * speed);
      Vector3 n = r.h.normal;
      Vector3 fwd = Vector3::ProjectOnPlane(forward, n).Normalized();
      Vector3 side = Vector3::Cross(n, fwd).Normalized();
      Vector3 com = FromBt(b->getCenterOfMassPosition());
      Vector3 rel = r.h.point - com;
      Vector3 v = r.rb->GetPointVelocity(r.h.point);
      float vLong = Vector3::Dot(v, fwd), vLat = Vector3::Dot(v, side);
      const float wheelsDown = static_cast<float>(std::max(1, grounded[r.rb]));
      float share = r.rb->usedMass_ / wheelsDown;
      // The mass the contact point feels along a direction (rotation makes it lighter than the body).
      auto pointMass = [&](Vector3 d) {
        btVector3 rd = ToBt(rel).cross(ToBt(d));
        float inv = b->getInvMass() + rd.dot(b->getInvInertiaTensorWorld() * rd);
        return inv > 0 ? 1.0f / inv / wheelsDown : 0.0f;
      };
      Vector3 g = r.rb->builtGravity_ ? gravity_ : Vector3::Zero();
      // Sideways grip: take out most of the slide each step (all of it rings) and the pull of gravity.
      float fLat = -pointMass(side) * kLateralGrip * vLat / dt - share * Vector3::Dot(g, side);
      float fDrive = motor / radius;
      float fLong = fDrive;
      if (brake > 0) {
        // The brake holds up to its torque: enough to stop rolling and to stand on a slope.
        float hold = -pointMass(fwd) * 0.5f * vLong / dt - share * Vector3::Dot(g, fwd) - fDrive;
        float limit = brake / radius;
        fLong = fDrive + std::clamp(hold, -limit, limit);
      }
      float grip = load * std::max(0.0f, finiteOr0(w->forwardFriction));
      float gripSide = load * std::max(0.0f, finiteOr0(w->sidewaysFriction));
      fLong = std::clamp(fLong, -grip, grip);
      fLat = std::clamp(fLat, -gripSide, gripSide);
      Vector3 tyre = fwd * fLong + side * fLat;
      b->applyForce(ToBt(r.up * load), ToBt(rel));
      b->applyForce(ToBt(tyre), ToBt(rel));
      if (motor != 0 || brake > 0 || load > 0) b->activate();
      w->angularSpeed_ = brake > 0 && std::fabs(vLong) < 0.05f ? 0.0f : vLong / radius;
      w->hit_.point = r.h.point;
      w->hit_.normal = n;
      w->hit_.force = load;
      w->hit_.collider = r.h.collider;
      w->hit_.forwardSlip = 0;
      w->hit_.sidewaysSlip = vLat;
    }
    w->wasGrounded_ = r.hit;
    w->spin_ = Mathf::Repeat(w->spin_ + w->angularSpeed_ * kRad2Deg * dt, 360.0f);
    w->rpm_ = w->angularSpeed_ * 60.0f / (2.0f * kPi);
  }
}

// ---- queries -------------------------------------------------------------------------------------

bool Physics::Accepts(const Collider* c, uint32_t mask, TriggerQuery q) const {
  if (!c || !c->placed_) return false;
  if (!((mask >> (c->gameObject->layer & 31)) & 1u)) return false;
  return q == TriggerQuery::Collide || !c->isTrigger;
}

namespace {

// Broad-phase side of every query: our objects only, no empty bodies, not the ignored body.
bool QueryWants(const btBroadphaseProxy* proxy, const Rigidbody* ignoreBody) {
  const Proxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!p || p->empty) return false;
  return !(ignoreBody && p->body == ignoreBody);
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  const Physics* physics;
  std::function<bool(const Collider*)> accept;
  const Rigidbody* ignoreBody = nullptr;
  bool all = false;
  // Bullet's default ray test against boxes drifts by tens of centimetres on
  // large boxes (roads, floors); the GJK cast is exact enough for wheels.
  RayCallback() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
  struct Hit {
    float fraction;
    Vector3 normal;
    Collider* collider;
  };
  Hit best{1, {}, nullptr};
  std::vector<Hit> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryWants(proxy, ignoreBody); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = phys::ColliderOf(r.m_collisionObject, child);
    if (!accept(c)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Hit h{static_cast<float>(r.m_hitFraction), FromBt(n).Normalized(), c};
    if (all) {
      hits.push_back(h);
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
    best = h;
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

RaycastHit MakeHit(Collider* c, Vector3 origin, Vector3 dir, float distance, Vector3 normal) {
  RaycastHit h;
  h.distance = distance;
  h.point = origin + dir * distance;
  h.normal = normal;
  h.collider = c;
  h.gameObject = c->gameObject;
  h.rigidbody = c->AttachedRigidbody();
  h.material = &c->material;
  return h;
}

bool CheckRay(const char* what, Vector3 origin, Vector3& dir, float& maxDistance) {
  if (!origin.IsFinite() || !dir.IsFinite() || std::isnan(maxDistance)) {
    Log::Error(std::string(what) + ": rejected a non-finite origin, direction or distance");
    return false;
  }
  if (dir.SqrMagnitude() < 1e-12f || maxDistance <= 0) return false;
  dir = dir.Normalized();
  maxDistance = std::min(maxDistance, kMaxRayLength);
  return true;
}

}  // namespace

bool Physics::RaycastImpl(Vector3 origin, Vector3 dir, float maxDistance, RaycastHit* hit, uint32_t mask,
                          TriggerQuery q, const Rigidbody* ignoreBody) {
  Flush();
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  RayCallback cb;
  cb.physics = this;
  cb.ignoreBody = ignoreBody;
  cb.accept = [&](const Collider* c) { return Accepts(c, mask, q) && !(ignoreBody && c->AttachedRigidbody() == ignoreBody); };
  world_->world.rayTest(from, to, cb);
  if (!cb.best.collider) return false;
  if (hit) *hit = MakeHit(cb.best.collider, origin, dir, cb.best.fraction * maxDistance, cb.best.normal);
  return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, uint32_t layerMask,
                      TriggerQuery triggers) {
  Physics* p = Instance("Raycast");
  if (!p || !CheckRay("Raycast", origin, direction, maxDistance)) return false;
  return p->RaycastImpl(origin, direction, maxDistance, hit, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                            TriggerQuery triggers) {
  std::vector<RaycastHit> out;
  Physics* p = Instance("RaycastAll");
  if (!p || !CheckRay("RaycastAll", origin, direction, maxDistance)) return out;
  p->Flush();
  RayCallback cb;
  cb.physics = p;
  cb.all = true;
  cb.accept = [&](const Collider* c) { return p->Accepts(c, layerMask, triggers); };
  p->world_->world.rayTest(ToBt(origin), ToBt(origin + direction * maxDistance), cb);
  std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (const auto& h : cb.hits) out.push_back(MakeHit(h.collider, origin, direction, h.fraction * maxDistance, h.normal));
  return out;
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit* hit, uint32_t layerMask, TriggerQuery triggers) {
  Vector3 d = end - start;
  return Raycast(start, d, hit, d.Magnitude(), layerMask, triggers);
}

namespace {

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  std::function<bool(const Collider*)> accept;
  const btCollisionObject* ignore = nullptr;
  btVector3 motion;
  float fraction = 1;
  Vector3 normal, point;
  Collider* collider = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (proxy->m_clientObject == ignore) return false;
    return QueryWants(proxy, nullptr);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = phys::ColliderOf(r.m_hitCollisionObject, child);
    if (!accept(c)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces we move away from (or along) do not stop us.
    if (n.dot(motion) >= -1e-4f * motion.length()) return m_closestHitFraction;
    fraction = static_cast<float>(r.m_hitFraction);
    m_closestHitFraction = r.m_hitFraction;
    normal = FromBt(n).Normalized();
    point = FromBt(r.m_hitPointLocal);
    collider = c;
    return r.m_hitFraction;
  }
};

}  // namespace

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                         uint32_t layerMask, TriggerQuery triggers) {
  Physics* p = Instance("SphereCast");
  if (!p || !CheckRay("SphereCast", origin, direction, maxDistance)) return false;
  if (!std::isfinite(radius) || radius <= 0) {
    Log::Error("SphereCast: radius " + std::to_string(radius) + " is not positive");
    return false;
  }
  p->Flush();
  btSphereShape sphere(radius);
  SweepCallback cb;
  cb.accept = [&](const Collider* c) { return p->Accepts(c, layerMask, triggers); };
  cb.motion = ToBt(direction * maxDistance);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * maxDistance));
  p->world_->world.convexSweepTest(&sphere, from, to, cb);
  if (!cb.collider) return false;
  if (hit) {
    *hit = MakeHit(cb.collider, origin, direction, cb.fraction * maxDistance, cb.normal);
    hit->point = cb.point;
  }
  return true;
}

bool Physics::Sweep(const btConvexShape* shape, Vector3 from, Vector3 motion, const btCollisionObject* ignore,
                    uint32_t mask, float& fraction, Vector3& normal, Vector3* point) {
  Flush();
  SweepCallback cb;
  cb.ignore = ignore;
  cb.accept = [&](const Collider* c) { return Accepts(c, mask, TriggerQuery::Ignore); };
  cb.motion = ToBt(motion);
  btTransform a(btQuaternion::getIdentity(), ToBt(from));
  btTransform b(btQuaternion::getIdentity(), ToBt(from + motion));
  world_->world.convexSweepTest(shape, a, b, cb);
  if (!cb.collider) return false;
  fraction = cb.fraction;
  normal = cb.normal;
  if (point) *point = cb.point;
  return true;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, uint32_t layerMask, TriggerQuery triggers) {
  std::vector<Collider*> out;
  Physics* p = Instance("OverlapSphere");
  if (!p) return out;
  if (!center.IsFinite() || !std::isfinite(radius)) {
    Log::Error("OverlapSphere: rejected a non-finite centre or radius");
    return out;
  }
  if (radius <= 0) return out;
  p->Flush();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  struct Callback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    std::function<bool(const Collider*)> accept;
    std::vector<Collider*>* out;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryWants(proxy, nullptr); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      if (cp.getDistance() > 0) return 0;
      bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObjectWrapper* w = probeFirst ? w1 : w0;
      Collider* c = const_cast<Collider*>(LeafCollider(w, probeFirst ? i1 : i0));
      if (accept(c) && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      return 0;
    }
  } cb;
  cb.probe = &probe;
  cb.accept = [&](const Collider* c) { return p->Accepts(c, layerMask, triggers); };
  cb.out = &out;
  p->world_->world.contactTest(&probe, cb);
  return out;
}

}  // namespace bl

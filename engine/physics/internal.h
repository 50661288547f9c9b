// Shared between the physics .cpp files: Bullet includes, conversions and the
// record every Bullet object carries as its user pointer.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/physics/physics_world.h"

namespace bl {
class Collider;
class Rigidbody;

namespace phys {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}
inline btTransform Pose(Vector3 p, Quaternion q) { return btTransform(ToBt(q.Normalized()), ToBt(p)); }
inline bool Finite(Vector3 v) { return v.IsFinite(); }
inline bool Finite(const btTransform& t) {
  const btVector3& o = t.getOrigin();
  btQuaternion q = t.getRotation();
  return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
         std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

enum class Kind { Solid, Trigger, Mover, Body };

// User pointer of every world object we add.
struct Proxy {
  Kind kind = Kind::Solid;
  Collider* collider = nullptr;  // for one-collider objects
  Rigidbody* body = nullptr;     // the body itself, or the body a trigger rides on
  int layer = 0;
  bool dynamic = false;          // a non-kinematic body
  bool empty = false;            // a body without solid colliders
};

inline Proxy* ProxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }

// The collider behind a world object and, for bodies, the compound child index.
Collider* ColliderOf(const btCollisionObject* o, int childIndex);
// The collider behind one side of a narrow-phase contact.
const Collider* LeafCollider(const btCollisionObjectWrapper* w, int index);
// A character mover (upright, moved by its own sweeps), without a cast.
bool IsMover(const Collider* c);
// World pose of a collider's shape: its object's pose moved by center.
btTransform ColliderPose(const Collider* c);
// Where a collider's shape sits on its body, from where both objects are
// now (also when the body's object was moved by hand since its last step).
btTransform PoseOnBody(const Collider* c, const Rigidbody* rb);

// The broad phase's question before it pairs two world objects.
struct PairFilter : btOverlapFilterCallback {
  const std::array<uint32_t, 32>* matrix = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bodies heavier than a character drive through its mover and its kinematic
// bones: the pair still touches (both sides get contacts), but the solver
// leaves it alone.
struct Dispatcher : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override;
};

}  // namespace phys

// Bullet's world and what it is made of, one per loaded scene.
struct Physics::World {
  btDefaultCollisionConfiguration config;
  phys::Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  phys::PairFilter filter;

  World(const std::array<uint32_t, 32>* matrix, Vector3 gravity);
};
}  // namespace bl

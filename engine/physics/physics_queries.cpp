// Queries: rays, line casts, sphere casts, shape sweeps (the character
// mover's) and sphere overlaps against the world, filtered by layer mask and
// the trigger setting.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace bl {

using phys::FromBt;
using phys::Proxy;
using phys::ProxyOf;
using phys::ToBt;

namespace {
// CheckRay rejects NaN distances but lets infinity through, so this cap is what keeps origin + dir
// * maxDistance a finite end point for Bullet.
constexpr float kMaxRayLength = 1e5f;
}  // namespace

// A collider that is not placed has no shape in the world and is refused. The mask is read by
// layer bit: layer 3 passes a mask of 8, since 8 >> 3 is 1. Triggers get through for
// TriggerQuery::Collide and no other setting.
bool Physics::Accepts(const Collider* c, uint32_t mask, TriggerQuery q) const {
  if (!c || !c->placed_) return false;
  if (!((mask >> (c->gameObject->layer & 31)) & 1u)) return false;
  return q == TriggerQuery::Collide || !c->isTrigger;
}

namespace {

// What a query takes: layer mask, triggers, a body to look through. Plain
// fields rather than a callable, so a query allocates nothing.
struct QueryFilter {
  // Has to be set before the filter is called, because the call operator goes through it without a
  // null check.
  const Physics* physics = nullptr;
  uint32_t mask = 0;
  TriggerQuery triggers = TriggerQuery::Ignore;
  const Rigidbody* ignoreBody = nullptr;
  // The null test on ignoreBody matters: static colliders have no attached body either, and
  // without the test a query that ignores nothing would refuse them all.
  bool operator()(const Collider* c) const {
    return physics->Accepts(c, mask, triggers) && !(ignoreBody && c->AttachedRigidbody() == ignoreBody);
  }
};

// Broad-phase side of every query: our objects only, no empty bodies, not the
// ignored body. A world object of one collider is judged here by the whole
// filter, so what the query would refuse costs no narrow-phase test (a body's
// colliders differ in layer: they are judged one by one on a hit).
bool QueryWants(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
  const Proxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  // Objects without a Proxy are not ours and cannot be mapped to a collider, so the query passes
  // over them.
  if (!p || p->empty) return false;
  if (filter.ignoreBody && p->body == filter.ignoreBody) return false;
  return p->kind == phys::Kind::Body || !p->collider || filter(p->collider);
}

// Works in two modes. For the closest hit each accepted result shortens the ray, so Bullet skips
// whatever lies farther. With `all` set the fraction is handed back unchanged, the ray keeps its
// full length and each accepted result is appended to `hits`.
struct RayCallback : btCollisionWorld::RayResultCallback {
  QueryFilter accept;
  bool all = false;
  // Bullet's default ray test against boxes drifts by tens of centimetres on
  // large boxes (roads, floors); the GJK cast is exact enough for wheels.
  RayCallback() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
  struct Hit {
    float fraction;
    Vector3 normal;
    Collider* collider;
  };
  // A null collider here means the ray met nothing; callers test that rather than the fraction.
  Hit best{1, {}, nullptr};
  std::vector<Hit>* hits = nullptr;  // every hit, when `all`

  bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryWants(proxy, accept); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound body Bullet passes the child's number through m_triangleIndex. Without shape
    // info the index is -1, which ColliderOf still resolves for single-collider objects and for
    // bodies with exactly one child.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = phys::ColliderOf(r.m_collisionObject, child);
    // Returning the current fraction leaves the ray as long as it was, so a refused collider does
    // not hide an acceptable one behind it.
    if (!accept(c)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Hit h{static_cast<float>(r.m_hitFraction), FromBt(n).Normalized(), c};
    if (all) {
      hits->push_back(h);
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
    best = h;
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// Needs a collider and a unit direction, otherwise the point would not lie `distance` metres from
// the origin. The material is a pointer into the collider, so it must not be used after the
// collider is gone.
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

// Changes its arguments in place: a direction of (0, 0, 2) with infinite distance becomes (0, 0,
// 1) and 100000. Non-finite input is logged, while a zero direction or a distance of zero or less
// is a silent miss.
bool CheckRay(const char* what, Vector3 origin, Vector3& dir, float& maxDistance) {
  if (!origin.IsFinite() || !dir.IsFinite() || std::isnan(maxDistance)) {
    Log::Error(std::string(what) + ": rejected a non-finite origin, direction or distance");
    return false;
  }
  // The squared length is compared, so directions shorter than one millionth count as zero and
  // never reach Normalized.
  if (dir.SqrMagnitude() < 1e-12f || maxDistance <= 0) return false;
  dir = dir.Normalized();
  maxDistance = std::min(maxDistance, kMaxRayLength);
  return true;
}

}  // namespace

// Expects input that has been through CheckRay, since the fraction is turned into metres by
// maxDistance alone: 0.25 of a 40 m ray is a hit at 10 m.
bool Physics::RaycastImpl(Vector3 origin, Vector3 dir, float maxDistance, RaycastHit* hit, uint32_t mask,
                          TriggerQuery q, const Rigidbody* ignoreBody) {
  // Pending colliders are placed first and hand-moved ones brought up to date next, because
  // SyncMoved leaves out whatever is still pending.
  Flush();
  SyncMoved();
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  RayCallback cb;
  cb.accept = {this, mask, q, ignoreBody};
  world_->world.rayTest(from, to, cb);
  if (!cb.best.collider) return false;
  if (hit) *hit = MakeHit(cb.best.collider, origin, dir, cb.best.fraction * maxDistance, cb.best.normal);
  return true;
}

// Direction and distance are taken by value so CheckRay can normalise and cap them without
// touching the caller's variables. On a miss or rejected input `hit` is left as it was.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, uint32_t layerMask,
                      TriggerQuery triggers) {
  Physics* p = Instance("Raycast");
  if (!p || !CheckRay("Raycast", origin, direction, maxDistance)) return false;
  return p->RaycastImpl(origin, direction, maxDistance, hit, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                            TriggerQuery triggers) {
  std::vector<RaycastHit> out;
  RaycastAll(origin, direction, out, maxDistance, layerMask, triggers);
  return out;
}

// The output list is emptied before any check, so rejected input gives an empty list and not the
// previous results. Nothing merges repeats: a collider reported at several places along the ray
// appears once for each.
void Physics::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& out, float maxDistance,
                         uint32_t layerMask, TriggerQuery triggers) {
  out.clear();
  Physics* p = Instance("RaycastAll");
  if (!p || !CheckRay("RaycastAll", origin, direction, maxDistance)) return;
  p->Flush();
  p->SyncMoved();
  // Kept per thread between calls so its memory is reused; it must be cleared here because it
  // still holds the previous query's hits.
  static thread_local std::vector<RayCallback::Hit> hits;
  hits.clear();
  RayCallback cb;
  cb.all = true;
  cb.hits = &hits;
  cb.accept = {p, layerMask, triggers, nullptr};
  p->world_->world.rayTest(ToBt(origin), ToBt(origin + direction * maxDistance), cb);
  // Bullet reports hits in the order it visits objects, so nearest first has to be established
  // here.
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (const auto& h : hits) out.push_back(MakeHit(h.collider, origin, direction, h.fraction * maxDistance, h.normal));
}

// The offset goes in unnormalised, as Raycast normalises it; its length becomes the distance. If
// start equals end the distance is 0 and the result is false.
bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit* hit, uint32_t layerMask, TriggerQuery triggers) {
  Vector3 d = end - start;
  return Raycast(start, d, hit, d.Magnitude(), layerMask, triggers);
}

namespace {

// Keeps the nearest accepted surface that faces the motion. Whoever runs the sweep must fill in
// `motion` first, as each hit's normal is tested against it.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  QueryFilter accept;
  const btCollisionObject* ignore = nullptr;
  // The whole sweep vector. A hit counts when the normal's dot product with it is below -0.0001
  // times its length, so for a 2 m sweep the value must be under -0.0002.
  btVector3 motion;
  float fraction = 1;
  Vector3 normal, point;
  Collider* collider = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // Compares the raw Bullet object, which lets a swept shape skip the object that stands for it
    // in the world.
    if (proxy->m_clientObject == ignore) return false;
    return QueryWants(proxy, accept);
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
    // Despite its name, Bullet gives this point in world space, so it is not transformed.
    point = FromBt(r.m_hitPointLocal);
    collider = c;
    return r.m_hitFraction;
  }
};

}  // namespace

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                         uint32_t layerMask, TriggerQuery triggers, const Rigidbody* ignoreBody) {
  Physics* p = Instance("SphereCast");
  if (!p || !CheckRay("SphereCast", origin, direction, maxDistance)) return false;
  if (!std::isfinite(radius) || radius <= 0) {
    Log::Error("SphereCast: radius " + std::to_string(radius) + " is not positive");
    return false;
  }
  p->Flush();
  p->SyncMoved();
  btSphereShape sphere(radius);
  SweepCallback cb;
  cb.accept = {p, layerMask, triggers, ignoreBody};
  cb.motion = ToBt(direction * maxDistance);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * maxDistance));
  p->world_->world.convexSweepTest(&sphere, from, to, cb);
  if (!cb.collider) return false;
  if (hit) {
    *hit = MakeHit(cb.collider, origin, direction, cb.fraction * maxDistance, cb.normal);
    // MakeHit put the point at the sphere's centre at impact. It is replaced by the spot touched,
    // while distance stays the length the centre travelled.
    hit->point = cb.point;
  }
  return true;
}

// Sweeps without rotation and looks through triggers. It does not call SyncMoved, so hand-moved
// objects are met where they were last synced. The outputs are written on a hit only.
bool Physics::Sweep(const btConvexShape* shape, Vector3 from, Vector3 motion, const btCollisionObject* ignore,
                    uint32_t mask, float& fraction, Vector3& normal, Vector3* point) {
  Flush();
  SweepCallback cb;
  cb.ignore = ignore;
  cb.accept = {this, mask, TriggerQuery::Ignore, nullptr};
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
  p->SyncMoved();
  btSphereShape sphere(radius);
  // A temporary object that is not added to the world; contactTest merely borrows it and the
  // sphere for the length of the call.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  struct Callback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    QueryFilter accept;
    std::vector<Collider*>* out;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryWants(proxy, accept); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      // Bullet also reports points that are close but still apart; a positive distance is such a
      // gap, not an overlap.
      if (cp.getDistance() > 0) return 0;
      // Bullet may pass the two objects in either order, so the side that is not the probe is
      // picked together with its own child index.
      bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObjectWrapper* w = probeFirst ? w1 : w0;
      Collider* c = const_cast<Collider*>(phys::LeafCollider(w, probeFirst ? i1 : i0));
      // One collider can yield several contact points, and the search keeps it in the list once.
      if (accept(c) && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      return 0;
    }
  } cb;
  cb.probe = &probe;
  cb.accept = {p, layerMask, triggers, nullptr};
  cb.out = &out;
  p->world_->world.contactTest(&probe, cb);
  return out;
}


}  // namespace bl

// Contacts and triggers: after each step the touching pairs are read from
// Bullet's manifolds, compared with the pairs of the step before, and the
// enter / exit callbacks go to the components of both sides.
#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace bl {

using phys::FromBt;
using phys::ProxyOf;

namespace {

// A pair counts as touching from this separation on, and stays touching until
// Bullet drops the contact point.
constexpr float kTouchEnter = 0.001f;
constexpr float kTouchStay = 0.02f;

GameObject* ContactObject(Collider* c) {
  Rigidbody* rb = c->AttachedRigidbody();
  return rb ? rb->gameObject : c->gameObject;
}

// The contact as the other side sees it, into `b` (its point list reused).
void Mirror(const Contact& a, Collider* aSide, Contact& b) {
  b.collider = aSide;
  b.gameObject = ContactObject(aSide);
  b.rigidbody = aSide->AttachedRigidbody();
  b.thisCollider = a.collider;
  b.points.assign(a.points.begin(), a.points.end());
  for (auto& p : b.points) p.normal = -p.normal;
  b.normal = -a.normal;
  b.relativeVelocity = -a.relativeVelocity;
}

}  // namespace

Physics::PairState* Physics::FindPair(uint64_t sa, uint64_t sb) {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), std::pair{sa, sb}, [](const PairState& p, auto key) {
    return p.sa != key.first ? p.sa < key.first : p.sb < key.second;
  });
  return it != pairs_.end() && it->sa == sa && it->sb == sb ? &*it : nullptr;
}

void Physics::CollectPairs() {
  // 1. Every close point of every manifold, keyed by its colliders' serials.
  records_.clear();
  btCollisionDispatcher& d = world_->dispatcher;
  const int n = d.getNumManifolds();
  uint32_t seq = 0;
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
      bool first = c0->serial_ < c1->serial_;
      Collider* a = first ? c0 : c1;
      Collider* b = first ? c1 : c0;
      btVector3 normal = first ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
      btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      records_.push_back({a->serial_, b->serial_, seq++, a, b, {FromBt(point), FromBt(normal), dist}});
    }
  }
  // 2. Grouped by pair, each pair's points in the order Bullet gave them.
  std::sort(records_.begin(), records_.end(), [](const PointRecord& x, const PointRecord& y) {
    if (x.sa != y.sa) return x.sa < y.sa;
    if (x.sb != y.sb) return x.sb < y.sb;
    return x.seq < y.seq;
  });
  current_.clear();
  stepPoints_.clear();
  for (const PointRecord& r : records_) {
    if (current_.empty() || current_.back().sa != r.sa || current_.back().sb != r.sb) {
      PairState& s = current_.emplace_back();
      s.key = {r.a, r.b};
      s.sa = r.sa;
      s.sb = r.sb;
      s.trigger = r.a->isTrigger || r.b->isTrigger;
      s.minDistance = r.point.separation;
      s.bObject = ContactObject(r.b);
      s.bBody = r.b->AttachedRigidbody();
      s.normal = r.point.normal;
      s.relativeVelocity = ContactVelocity(r.a, r.point.point) - ContactVelocity(r.b, r.point.point);
      s.firstPoint = static_cast<uint32_t>(stepPoints_.size());
    }
    PairState& s = current_.back();
    s.minDistance = std::min(s.minDistance, r.point.separation);
    stepPoints_.push_back(r.point);
    ++s.pointCount;
  }
  // 3. Touching: new pairs need real contact (overlap for triggers), known
  // pairs stay until Bullet drops their points. Both lists are sorted, so
  // one walk finds the enters and the exits in serial order.
  next_.clear();
  gone_.clear();
  enters_.clear();
  size_t i = 0, k = 0;
  while (i < current_.size() || k < pairs_.size()) {
    bool takeNew = k == pairs_.size() ||
                   (i < current_.size() && (current_[i].sa != pairs_[k].sa ? current_[i].sa < pairs_[k].sa
                                                                         : current_[i].sb <= pairs_[k].sb));
    bool takeOld = i == current_.size() ||
                   (k < pairs_.size() && (pairs_[k].sa != current_[i].sa ? pairs_[k].sa < current_[i].sa
                                                                       : pairs_[k].sb <= current_[i].sb));
    if (takeNew && takeOld) {  // known
      PairState& s = next_.emplace_back(current_[i++]);
      s.entered = pairs_[k++].entered;
    } else if (takeNew) {
      const PairState& s = current_[i++];
      float enterLimit = s.trigger ? 0.0f : kTouchEnter;
      if (!(s.minDistance < enterLimit || (!s.trigger && s.minDistance <= enterLimit))) continue;
      next_.push_back(s);
      next_.back().entered = false;
      enters_.push_back({s.sa, s.sb});
    } else {
      gone_.push_back(pairs_[k++]);
    }
  }
  pairs_.swap(next_);
  pairPoints_.swap(stepPoints_);  // stepPoints_ now holds the gone pairs' points
  // 4. Exits, then enters; a callback may drop pairs meanwhile.
  for (const PairState& s : gone_)
    if (s.entered) DeliverPair(s, stepPoints_, false);
  for (auto [sa, sb] : enters_) {
    PairState* s = FindPair(sa, sb);
    if (!s || s->entered) continue;  // dropped by an earlier callback
    s->entered = true;
    PairState copy = *s;
    DeliverPair(copy, pairPoints_, true);
  }
}

Vector3 Physics::ContactVelocity(const Collider* c, Vector3 point) {
  if (!c) return {};
  if (Rigidbody* rb = c->AttachedRigidbody()) {
    if (!rb->InWorld()) return {};
    Vector3 rel = point - FromBt(rb->body_->getCenterOfMassPosition());
    return rb->stepVelocity_ + Vector3::Cross(rb->stepAngular_, rel);
  }
  if (phys::IsMover(c)) return static_cast<const CharacterMover*>(c)->Velocity();
  return {};
}

Physics::DeliveryScratch& Physics::Scratch::Enter() {
  if (depth == levels.size()) levels.push_back(std::make_unique<DeliveryScratch>());
  return *levels[depth++];
}

void Physics::DropPairsOf(Collider* c) {
  // A callback may disable more colliders: each nested call has its own lists.
  ScratchLevel level(scratch_);
  std::vector<PairState>& exits = level.lists.exits;  // in serial order, as the list is
  exits.clear();
  auto keep = pairs_.begin();
  for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
    if (it->key.a == c || it->key.b == c) {
      if (it->entered) exits.push_back(*it);
    } else {
      *keep++ = *it;
    }
  }
  pairs_.erase(keep, pairs_.end());
  // Their points stay in pairPoints_ until the next step rebuilds it.
  for (const PairState& s : exits) DeliverPair(s, pairPoints_, false);
}

void Physics::DeliverPair(const PairState& state, const std::vector<ContactPoint>& pool, bool enter) {
  Runtime& rt = Runtime::Current();
  const PairKey& key = state.key;
  ScratchLevel level(scratch_);
  Contact& forA = level.lists.forA;
  forA.collider = key.b;
  forA.gameObject = state.bObject;
  forA.rigidbody = state.bBody;
  forA.thisCollider = key.a;
  size_t from = std::min<size_t>(state.firstPoint, pool.size());
  size_t to = std::min<size_t>(from + state.pointCount, pool.size());
  forA.points.assign(pool.begin() + static_cast<std::ptrdiff_t>(from), pool.begin() + static_cast<std::ptrdiff_t>(to));
  forA.normal = state.normal;
  forA.relativeVelocity = state.relativeVelocity;
  Contact& forB = level.lists.forB;
  Mirror(forA, key.a, forB);
  std::vector<Ref<Component>>& comps = level.lists.components;
  auto deliver = [&](Collider* self, Collider* other, const Contact& contact) {
    GameObject* objects[2] = {self->gameObject, nullptr};
    if (Rigidbody* rb = self->AttachedRigidbody(); rb && rb->gameObject != self->gameObject) objects[1] = rb->gameObject;
    for (GameObject* o : objects) {
      if (!o) continue;
      comps.clear();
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
  deliver(key.a, key.b, forA);
  if (a && b) deliver(key.b, key.a, forB);
}

}  // namespace bl

// Contacts and triggers: after each step the touching pairs are read from
// Bullet's manifolds, compared with the pairs of the step before, and the
// enter / exit callbacks go to the components of both sides.
#include <algorithm>
#include <unordered_map>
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

// Pairs go by the colliders' serials, never their addresses, so the same run
// delivers its callbacks in the same order wherever the heap puts things.
size_t Physics::PairHash::operator()(const PairKey& k) const noexcept {
  auto h = std::hash<uint64_t>{};
  return h(k.a->serial_) * 31u ^ h(k.b->serial_);
}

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
      bool first = c0->serial_ < c1->serial_;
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
    const PairKey& p = x.first;
    const PairKey& q = y.first;
    return p.a->serial_ != q.a->serial_ ? p.a->serial_ < q.a->serial_ : p.b->serial_ < q.b->serial_;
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


}  // namespace bl

// Physics hot paths: queries against a big static field, a step of many
// bodies, character moves into walls.
#include <benchmark/benchmark.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace {

using bl::Vector3;

bl::BoxCollider* StaticBox(Vector3 pos, Vector3 size) {
  bl::GameObject* o = bl::GameObject::Create("Box");
  o->transform.SetPosition(pos);
  auto* b = o->AddComponent<bl::BoxCollider>();
  b->size = size;
  return b;
}

// A fresh runtime with physics and a floor of the given half size.
struct World {
  bl::Runtime rt;
  bl::Physics& physics = rt.AddModule<bl::Physics>();
  explicit World(float floorSize) {
    bl::Log::SetQuiet(true);
    if (floorSize > 0) StaticBox({0, -0.5f, 0}, {floorSize, 1, floorSize});
  }
};

// n boxes on a square grid, 3 m apart; the ray crosses the field diagonally
// just above the ground and hits the far corner's wall.
struct Field : World {
  Vector3 origin{-5, 0.5f, -5};
  Vector3 dir = Vector3{1, 0, 1.02f}.Normalized();
  float length = 200;
  explicit Field(int n) : World(0) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    for (int i = 0; i < n; ++i) {
      int x = i % side, z = i / side;
      // Shifted off the ray's line so it passes between most of them.
      StaticBox({x * 3.0f + 1.5f, 0.5f + (x % 3) * 0.5f, z * 3.0f}, {1, 1.0f + static_cast<float>(z % 2), 1});
    }
    StaticBox({side * 3.0f + 2, 1, side * 3.0f + 2}, {4, 4, 4});
    bl::Physics::SyncTransforms();
  }
};

void BM_Raycast(benchmark::State& state) {
  Field f(static_cast<int>(state.range(0)));
  bl::RaycastHit hit;
  bool ok = false;
  for (auto _ : state) {
    ok = bl::Physics::Raycast(f.origin, f.dir, &hit, f.length);
    benchmark::ClobberMemory();
  }
  if (!ok) state.SkipWithError("the ray missed the field");
  state.counters["hit_distance"] = hit.distance;
}
BENCHMARK(BM_Raycast)->Arg(1000);

// The same ray through Bullet's own closest-hit ray test on the same world,
// with the same narrow-phase choice our queries make (GJK cast).
void BM_BulletRayTest(benchmark::State& state) {
  Field f(static_cast<int>(state.range(0)));
  btDiscreteDynamicsWorld* world = f.physics.BulletWorld();
  btVector3 from(f.origin.x, f.origin.y, f.origin.z);
  Vector3 end = f.origin + f.dir * f.length;
  btVector3 to(end.x, end.y, end.z);
  auto test = [&] {
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world->rayTest(from, to, cb);
    return cb;
  };
  for (auto _ : state) {
    test();
    benchmark::ClobberMemory();
  }
  btCollisionWorld::ClosestRayResultCallback cb = test();
  state.counters["hit_distance"] = cb.hasHit() ? cb.m_closestHitFraction * f.length : -1.0;
}
BENCHMARK(BM_BulletRayTest)->Arg(1000);

// n awake boxes resting on a floor; one fixed step (one frame of 0.02 s).
void BM_Step(benchmark::State& state) {
  World w(200);
  std::vector<bl::Rigidbody*> bodies;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    bl::BoxCollider* b = StaticBox({(i % 20) * 1.5f - 15, 0.5f + (i / 100) * 1.0f, ((i / 20) % 5) * 1.5f}, {1, 1, 1});
    bodies.push_back(b->gameObject->AddComponent<bl::Rigidbody>());
  }
  w.rt.Run(50, 0.02);  // settled, in contact with the floor and each other
  for (auto _ : state) {
    for (bl::Rigidbody* rb : bodies) rb->WakeUp();
    w.rt.Step(0.02);
  }
  state.counters["bodies"] = n;
}
BENCHMARK(BM_Step)->Arg(200);

// n movers pressed against a wall, each moving once into it and along it.
void BM_CharacterMove(benchmark::State& state) {
  World w(400);
  StaticBox({0, 1.5f, 3}, {400, 3, 1});
  std::vector<bl::CharacterMover*> movers;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    bl::GameObject* o = bl::GameObject::Create("Mover");
    o->transform.SetPosition({i * 2.0f - n, 0.1f, 2.0f});
    auto* m = o->AddComponent<bl::CharacterMover>();
    m->center = {0, 1, 0};
    movers.push_back(m);
  }
  w.rt.Step(0.02);
  for (int k = 0; k < 10; ++k)
    for (auto* m : movers) m->Move({0, -0.05f, 0.1f});
  float sign = 1;
  for (auto _ : state) {
    sign = -sign;
    for (auto* m : movers) m->Move({0.05f * sign, -0.05f, 0.1f});
  }
  state.counters["movers"] = n;
}
BENCHMARK(BM_CharacterMove)->Arg(50);

}  // namespace

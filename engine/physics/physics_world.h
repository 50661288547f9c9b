// Physics: the engine module that owns the world of the loaded scene.
//
// Each fixed step (0.02 s of scaled time; none at time scale 0) it picks up
// changed colliders, bodies and hand-moved transforms, applies wheel forces
// and drag, steps Bullet once, writes the transforms of dynamic bodies back,
// and then delivers trigger and contact enter / exit callbacks to the
// components of both objects (outside Bullet's own callbacks). A scene load
// builds a fresh world; the bodies of objects that survive loads move over.
//
// Queries are static and use the layer mask (default: all but "Ignore
// Raycast"); they skip triggers unless asked. Transform moves reach queries at
// once; changed collider settings (size, trigger, layer) at the next fixed
// step, or at once after SyncTransforms().
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/physics/types.h"

class btCollisionObject;
class btConvexShape;
class btDiscreteDynamicsWorld;

namespace bl {

class CharacterMover;
class Joint;
class WheelCollider;

class Physics : public Module {
 public:
  Physics();
  ~Physics() override;

  void OnStage(Stage stage) override;
  void OnSceneLoaded(Scene& scene) override;

  static constexpr Vector3 kDefaultGravity{0, -9.81f, 0};
  static Vector3 Gravity();
  static void SetGravity(Vector3 g);

  // Layer collision matrix: all pairs collide until told otherwise.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // First hit = nearest hit.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit = nullptr,
                      float maxDistance = kInfiniteDistance, uint32_t layerMask = Layers::kDefaultQueryMask,
                      TriggerQuery triggers = TriggerQuery::Ignore);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                            float maxDistance = kInfiniteDistance,
                                            uint32_t layerMask = Layers::kDefaultQueryMask,
                                            TriggerQuery triggers = TriggerQuery::Ignore);
  // The same into `out` (cleared first), so a per-frame caller reuses its buffer.
  static void RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& out,
                         float maxDistance = kInfiniteDistance, uint32_t layerMask = Layers::kDefaultQueryMask,
                         TriggerQuery triggers = TriggerQuery::Ignore);
  static bool Linecast(Vector3 start, Vector3 end, RaycastHit* hit = nullptr,
                       uint32_t layerMask = Layers::kDefaultQueryMask, TriggerQuery triggers = TriggerQuery::Ignore);
  // A sphere swept along the direction; colliders it starts inside are skipped,
  // and so are those of `ignoreBody` (a camera's own car), at no cost.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit = nullptr,
                         float maxDistance = kInfiniteDistance, uint32_t layerMask = Layers::kDefaultQueryMask,
                         TriggerQuery triggers = TriggerQuery::Ignore, const Rigidbody* ignoreBody = nullptr);
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                              uint32_t layerMask = Layers::kDefaultQueryMask,
                                              TriggerQuery triggers = TriggerQuery::Ignore);
  // Pushes hand-moved transforms and changed colliders into the world now.
  static void SyncTransforms();

  int64_t StepCount() const { return steps_; }
  // Whether a query on `mask` with the trigger setting `q` takes the collider.
  bool Accepts(const Collider* c, uint32_t mask, TriggerQuery q) const;
  // Bullet's own world (benchmarks compare against it).
  btDiscreteDynamicsWorld* BulletWorld();

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterMover;
  friend class Joint;
  friend class WheelCollider;
  struct World;
  struct PairKey {  // a has the lower serial
    Collider* a;
    Collider* b;
    bool operator==(const PairKey&) const = default;
  };
  // A touching pair; lists of them are kept sorted by the serials, so the
  // same run delivers its callbacks in the same order wherever the heap puts
  // things, and a step needs no map.
  struct PairState {
    PairKey key;
    uint64_t sa = 0, sb = 0;  // serials of a and b
    bool trigger = false;
    bool entered = false;
    float minDistance = 0;
    // The contact as seen by a (collider = b); its points sit in a pool.
    GameObject* bObject = nullptr;
    Rigidbody* bBody = nullptr;
    Vector3 normal, relativeVelocity;
    uint32_t firstPoint = 0, pointCount = 0;
  };
  // One contact point of a step, before the points are grouped by pair.
  struct PointRecord {
    uint64_t sa, sb;
    uint32_t seq;
    Collider* a;
    Collider* b;
    ContactPoint point;
  };

  static Physics* Instance(const char* what);
  bool LayersCollide(int a, int b) const { return (matrix_[a & 31] >> (b & 31)) & 1u; }

  // Collider and body bookkeeping.
  void ColliderEnabled(Collider* c);
  void ColliderDisabled(Collider* c);
  void BodyEnabled(Rigidbody* rb);
  void BodyDisabled(Rigidbody* rb);
  void WheelEnabled(WheelCollider* w);
  void WheelDisabled(WheelCollider* w);
  void MarkPending(Collider* c);
  void Flush();
  void Place(Collider* c);
  void Unplace(Collider* c);
  void RebuildBody(Rigidbody* rb);
  void ApplyBodySettings(Rigidbody* rb);
  void AddBodyToWorld(Rigidbody* rb);
  // Puts a body where its transform is: when placing it, or when a script
  // moved the transform of a body in the world.
  void TeleportBody(Rigidbody* rb, bool placing);
  void RemoveBodyFromWorld(Rigidbody* rb);
  Rigidbody* NearestBody(Collider* c) const;
  void UpdateColliderPose(Collider* c);
  void SyncMoved();
  void UpdateAabb(btCollisionObject* o);
  void Refilter();
  // Kinematic bodies: what their transforms moved over the last frames.
  void SampleKinematicVelocities();

  // Joints (joint.cpp): built once both bodies are in the world, taken out
  // before either leaves it, checked for breaking after each step.
  void JointEnabled(Joint* j);
  void JointDisabled(Joint* j);
  void DetachJoint(Joint* j);
  void SyncJoints();
  void CheckBrokenJoints();
  void DetachJoints(const Rigidbody* rb);
  void MoveJoints(World& from);

  // The step.
  void Sync();
  void FixedStep();
  void StepWheels(float dt);
  void WriteBack();
  void CollectPairs();
  void DeliverPair(const PairState& state, const std::vector<ContactPoint>& pool, bool enter);
  // Lists a delivery fills, kept so deliveries allocate nothing once they have
  // grown; one set per nesting level (a callback that disables a collider
  // delivers its exits inside the delivery that called it).
  struct DeliveryScratch {
    Contact forA, forB;
    std::vector<Ref<Component>> components;
    std::vector<PairState> exits;
  };
  struct Scratch {
    std::vector<std::unique_ptr<DeliveryScratch>> levels;
    size_t depth = 0;
    DeliveryScratch& Enter();
  };
  struct ScratchLevel {
    explicit ScratchLevel(Scratch& s) : scratch(s), lists(s.Enter()) {}
    ~ScratchLevel() {
      lists.components.clear();  // no weak references kept past the delivery
      --scratch.depth;
    }
    ScratchLevel(const ScratchLevel&) = delete;
    Scratch& scratch;
    DeliveryScratch& lists;
  };
  PairState* FindPair(uint64_t sa, uint64_t sb);
  void DropPairsOf(Collider* c);
  // Velocity of a collider's point before the step (what an impact reports).
  static Vector3 ContactVelocity(const Collider* c, Vector3 point);

  // Queries.
  bool RaycastImpl(Vector3 origin, Vector3 dir, float maxDistance, RaycastHit* hit, uint32_t mask, TriggerQuery q,
                   const Rigidbody* ignoreBody);

  // Sweeps a shape along `motion` against solid colliders on `mask`, skipping
  // `ignore` and surfaces it moves away from.
  bool Sweep(const btConvexShape* shape, Vector3 from, Vector3 motion, const btCollisionObject* ignore, uint32_t mask,
             float& fraction, Vector3& normal, Vector3* point = nullptr);

  std::unique_ptr<World> world_;
  Vector3 gravity_ = kDefaultGravity;
  std::array<uint32_t, 32> matrix_;
  std::vector<Collider*> colliders_;  // placed or waiting to be
  std::vector<Collider*> pending_;
  std::vector<Rigidbody*> bodies_;
  std::vector<WheelCollider*> wheels_;
  std::vector<Joint*> joints_;
  std::vector<Transform*> moved_;
  // Touching pairs and their points; the others are a step's scratch, kept
  // so a step allocates nothing once they have grown.
  std::vector<PairState> pairs_;
  std::vector<ContactPoint> pairPoints_;
  std::vector<PairState> current_, next_, gone_;
  std::vector<ContactPoint> stepPoints_;
  std::vector<PointRecord> records_;
  std::vector<std::pair<uint64_t, uint64_t>> enters_;
  Scratch scratch_;
  std::vector<Collider*> flushing_;  // Flush's working list, kept for its capacity
  int64_t steps_ = 0;
  uint64_t nextSerial_ = 1;
  bool dirty_ = false;
  bool delivering_ = false;
};

}  // namespace bl

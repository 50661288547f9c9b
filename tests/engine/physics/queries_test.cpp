/*
 * Places colliders at known spots and asks the static Physics queries what a ray, line or sphere
 * meets, comparing names, distances and points worked out from the box sizes. Filters by layer,
 * trigger and ignored body are covered, as are mesh colliders. The other theme is freshness:
 * queries must see colliders just created, and transforms moved by hand or inside a callback. Some
 * tests therefore query without stepping, and adding a step there would hide what they check.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace bltest {
namespace {

using bl::Physics;
using bl::RaycastHit;
using bl::Vector3;

class QueriesTest : public PhysicsTest {};

TEST_F(QueriesTest, RaycastReportsTheNearestHit) {
  // The far box is made first, so a query that returned colliders in creation order would fail.
  bl::BoxCollider* far = Box("Far", {0, 0, 10}, {2, 2, 2});
  bl::BoxCollider* near = Box("Near", {0, 0, 5}, {2, 2, 2});
  near->material = {"Metal", 0.3f, 0.1f};
  (void)far;
  RaycastHit hit;
  // The direction has length 2, yet the distance must be 4, from the origin to the near box's
  // face, so the query has to normalise it. No step has run since the boxes were made.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, &hit));
  EXPECT_EQ(hit.collider, near);
  EXPECT_EQ(hit.gameObject, near->gameObject);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.material->name, "Metal");
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  // The face is at 4, so a ray of 3.9 stops short. A null hit is allowed when only the yes or no
  // matters.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, nullptr, 3.9f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));

  std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].gameObject->name, "Near");
  EXPECT_EQ(all[1].gameObject->name, "Far");
  EXPECT_NEAR(all[1].distance, 9.0f, 1e-3f);
}

TEST_F(QueriesTest, RaycastHitsBodiesAndTheirChildColliders) {
  bl::GameObject* car = Object("Car", {0, 0, 5});
  bl::Rigidbody* rb = Body(car, 10, false);
  bl::GameObject* door = Object("Door", {1, 0, 5}, car);
  door->AddComponent<bl::BoxCollider>();
  car->AddComponent<bl::BoxCollider>();
  StepPhysics(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 0, 0}, {0, 0, 1}, &hit));
  // The hit names the object that holds the collider, while rigidbody names the body it belongs
  // to, here on the parent.
  EXPECT_EQ(hit.gameObject, door);
  EXPECT_EQ(hit.rigidbody, rb);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.gameObject, car);
}

TEST_F(QueriesTest, LayerMasksAndTriggers) {
  int glass = 8;
  bl::Layers::Define(glass, "Glass");
  // Four boxes stand in a row along the ray, each with its own reason to be skipped or not. The
  // first hit therefore tells which filters were applied.
  Box("Zone", {0, 0, 2}, {2, 2, 1}, true);
  Box("Pane", {0, 0, 4}, {2, 2, 1})->gameObject->layer = glass;
  Box("Ghost", {0, 0, 6}, {2, 2, 1})->gameObject->layer = bl::Layers::kIgnoreRaycast;
  Box("Wall", {0, 0, 8}, {2, 2, 1});
  // A null name means that nothing may be hit. In the third case the trigger is ignored, the pane
  // masked out and the ghost absent from the default mask, which leaves the wall.
  struct Case {
    uint32_t mask;
    bl::TriggerQuery triggers;
    const char* first;
  } cases[] = {
      {bl::Layers::kDefaultQueryMask, bl::TriggerQuery::Ignore, "Pane"},
      {bl::Layers::kDefaultQueryMask, bl::TriggerQuery::Collide, "Zone"},
      {bl::Layers::kDefaultQueryMask & ~(1u << glass), bl::TriggerQuery::Ignore, "Wall"},
      {bl::Layers::kAll & ~(1u << glass), bl::TriggerQuery::Ignore, "Ghost"},
      {1u << glass, bl::TriggerQuery::Collide, "Pane"},
      {0, bl::TriggerQuery::Collide, nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, bl::kInfiniteDistance, c.mask, c.triggers);
    if (!c.first) {
      EXPECT_FALSE(got);
      continue;
    }
    ASSERT_TRUE(got) << c.first;
    EXPECT_EQ(hit.gameObject->name, c.first);
  }
  // By default only Pane and Wall count. All layers together with triggers give all four.
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 2u);
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, bl::kInfiniteDistance, bl::Layers::kAll,
                                bl::TriggerQuery::Collide)
                .size(),
            4u);
}

TEST_F(QueriesTest, LinecastHitsTheWallNotWhatIsBehindIt) {
  Box("Shooter", {0, 1, 0}, {1, 2, 1});  // casts that start inside a collider skip it
  Box("Wall", {0, 1, 5}, {4, 2, 0.5f});
  Box("Target", {0, 1, 8}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Linecast({0, 1, 0}, {0, 1, 8}, &hit));
  EXPECT_EQ(hit.gameObject->name, "Wall");
  // The wall is 0.5 m thick around z = 5, so its near face is at 4.75.
  EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
  ASSERT_TRUE(Physics::SphereCast({0, 1, 0.3f}, 0.3f, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.gameObject->name, "Wall");
  // The distance is how far the sphere's centre travels: 4.75 - 0.3 for the start - 0.3 for the
  // radius = 4.15.
  EXPECT_NEAR(hit.distance, 4.15f, 0.01f);
  // The first line ends before the wall's face. The second runs at x = 3, beside the wall, which
  // reaches x = 2, and beside the target.
  EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {0, 1, 4.5f}));
  EXPECT_FALSE(Physics::Linecast({3, 1, 0}, {3, 1, 8.2f}));
}

TEST_F(QueriesTest, SphereCastPassesThroughTheBodyItIgnores) {
  // A car of two parts round the start, a wall behind it.
  bl::GameObject* car = Object("Car", {0, 0, 0});
  bl::Rigidbody* rb = Body(car, 10, false);
  // The start point lies on this box's top face, so the sphere overlaps it from the beginning and
  // passes on to the spoiler, the first part that is really ahead.
  car->AddComponent<bl::BoxCollider>()->size = {2, 1, 4};
  Object("Spoiler", {0, 0.5f, -2.5f}, car)->AddComponent<bl::BoxCollider>()->size = {2, 0.2f, 0.5f};
  Box("Wall", {0, 0, -6}, {4, 4, 0.5f});
  StepPhysics(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0.5f, 0}, 0.4f, {0, 0, -1}, &hit));
  EXPECT_EQ(hit.gameObject->name, "Spoiler");
  // Naming the body must skip the colliders on its children too, not just the one on its own
  // object.
  ASSERT_TRUE(Physics::SphereCast({0, 0.5f, 0}, 0.4f, {0, 0, -1}, &hit, bl::kInfiniteDistance,
                                  bl::Layers::kDefaultQueryMask, bl::TriggerQuery::Ignore, rb));
  EXPECT_EQ(hit.gameObject->name, "Wall");
  EXPECT_NEAR(hit.point.z, -5.75f, 0.05f);
}

TEST_F(QueriesTest, SphereCastAndOverlapSphere) {
  // The post spans x 0.6 to 1.0. A sphere of radius 0.7 along x = 0 catches it, while one of 0.2
  // passes.
  Box("Post", {0.8f, 0, 6}, {0.4f, 4, 0.4f});
  Box("Crate", {0, 0, 12}, {1, 1, 1});
  bl::Rigidbody* ball = Ball("Ball", {3, 0, 0}, 0.5f, false);
  StepPhysics(1);
  // The ray passes the post; a fat sphere does not.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.gameObject->name, "Crate");
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.7f, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.gameObject->name, "Post");
  EXPECT_NEAR(hit.point.z, 5.8f, 0.05f);
  // The sphere touches the post's edge 0.6 m off its path, so the centre is still sqrt(0.49 -
  // 0.36), about 0.36 m, short of z = 5.8. The distance is about 5.44, which is also why a cast of
  // 4 misses.
  EXPECT_LT(hit.distance, 5.8f);
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.7f, {0, 0, 1}, nullptr, 4.0f));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, nullptr, 8.0f));

  // Sorts the names, so that the checks do not depend on the order in which overlaps are returned.
  auto names = [](const std::vector<bl::Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->gameObject->name);
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f)), std::vector<std::string>{});
  EXPECT_EQ(names(Physics::OverlapSphere({3, 0, 2}, 2.0f)), (std::vector<std::string>{"Ball"}));
  // Both are only just within 3 m: the ball's surface is about 2.66 m away and the post's nearest
  // edge about 2.97 m.
  EXPECT_EQ(names(Physics::OverlapSphere({2, 0, 3}, 3.0f)), (std::vector<std::string>{"Ball", "Post"}));
  ball->gameObject->layer = bl::Layers::kIgnoreRaycast;
  // No step runs after the layer change, so the query has to read the object's current layer.
  EXPECT_EQ(names(Physics::OverlapSphere({2, 0, 3}, 3.0f)), (std::vector<std::string>{"Post"}));
}

TEST_F(QueriesTest, MeshColliderIsHitOnItsTriangles) {
  bl::GameObject* ground = Object("Ground", {0, 0, 0});
  auto* mesh = ground->AddComponent<bl::MeshCollider>();
  // Nine indices make three triangles, and the last names vertex 9 of a mesh with four. That one
  // must be dropped with a message and the other two kept.
  mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 2, 10}, {-10, 2, 10}}, {0, 2, 1, 0, 3, 2, 0, 9, 1});
  StepPhysics(1);
  EXPECT_EQ(bl::Log::Count("dropped 1 triangles"), 1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.collider, mesh);
  // The surface climbs from y = 0 at z = -10 to 2 at z = 10, so it is at 1 in the middle.
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  bl::Rigidbody* ball = Ball("Ball", {0, 4, -5});
  StepPhysics(100);
  EXPECT_GT(ball->transform->Position().y, 0.4f);  // rolled down the slope, did not fall through
  EXPECT_LT(ball->transform->Position().z, -5.5f);
}

TEST_F(QueriesTest, HandMovedCollidersReachQueriesAfterSync) {
  bl::BoxCollider* wall = Box("Wall", {0, 0, 5}, {2, 2, 1});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  wall->transform->SetPosition({10, 0, 5});
  // Brings the hand-made move into the physics world without running a step.
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  // Centred at x = 10 and now 30 wide, the wall spans x -5 to 25 and crosses the ray again once a
  // step has taken up the new size.
  wall->size = {30, 2, 1};
  StepPhysics(1);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace bltest

namespace bltest {
namespace {

// Swings a gate a quarter turn from inside one of its callbacks and looks,
// in the same callback, where the gate's bar now is and what rays hit.
class GateSwing : public bl::Component {
 public:
  enum When { PhysicsStep, Frame, AfterFrame } when = Frame;
  bl::Transform* gate = nullptr;
  bl::Transform* bar = nullptr;
  bool done = false;
  bl::Vector3 barSeen;
  // Both flags start at the value that fails the test, so a swing that never ran cannot pass for a
  // good one.
  bool centreRayHits = false, oldSpotRayHits = true;
  float centreDistance = 0;

  void OnPhysicsStep() override { if (when == PhysicsStep) Swing(); }
  void OnFrame() override { if (when == Frame) Swing(); }
  void OnAfterFrame() override { if (when == AfterFrame) Swing(); }

 private:
  void Swing() {
    // The callbacks keep coming on later frames, but the gate must be turned and measured just
    // once.
    if (done) return;
    done = true;
    (void)bar->Position();  // kept from before the swing
    // A quarter turn about y carries the bar's offset from (2, 0, 0) to (0, 0, -2), so from a gate
    // at z = 5 it lands at (0, 0, 3).
    gate->SetRotation(bl::Quaternion::Euler({0, 90, 0}));
    barSeen = bar->Position();
    bl::RaycastHit hit;
    centreRayHits = bl::Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 20);
    centreDistance = hit.distance;
    oldSpotRayHits = bl::Physics::Raycast({2, 0, 0}, {0, 0, 1}, nullptr, 20);
  }
};

TEST_F(QueriesTest, ATransformMovedInACallbackIsSeenAtOnceByChildrenAndRays) {
  for (GateSwing::When when : {GateSwing::PhysicsStep, GateSwing::Frame, GateSwing::AfterFrame}) {
    SCOPED_TRACE(static_cast<int>(when));
    bl::GameObject* gate = Object("Gate", {0, 0, 5});
    bl::GameObject* arm = Object("Arm", {0, 0, 5}, gate);
    // The bar hangs two levels below the gate, so a rotation has to reach past the direct child.
    bl::GameObject* bar = Object("Bar", {2, 0, 5}, arm);
    bar->AddComponent<bl::BoxCollider>();
    // Puts the bar into the world at its old place. The ASSERT after it shows that the old spot
    // really was hit before the swing.
    StepPhysics(1);
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, nullptr, 20));
    auto* swing = bl::GameObject::Create("Swing")->AddComponent<GateSwing>();
    swing->when = when;
    swing->gate = &gate->transform;
    swing->bar = &bar->transform;
    StepPhysics(2);
    ASSERT_TRUE(swing->done);
    EXPECT_NEAR(swing->barSeen.x, 0.0f, 1e-4f);
    EXPECT_NEAR(swing->barSeen.z, 3.0f, 1e-4f);
    EXPECT_TRUE(swing->centreRayHits);
    // The bar is a unit box at z = 3, so its near face is at 2.5.
    EXPECT_NEAR(swing->centreDistance, 2.5f, 1e-3f);
    EXPECT_FALSE(swing->oldSpotRayHits);
    bl::GameObject::Destroy(gate);
    bl::GameObject::Destroy(swing->gameObject);
    StepPhysics(1);
  }
}

}  // namespace
}  // namespace bltest

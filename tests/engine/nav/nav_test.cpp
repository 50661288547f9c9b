#include <cmath>

#include "engine/nav/nav.h"
#include "engine/render/render.h"
#include "tests/support/fixture.h"

namespace {

using bl::GameObject;
using bl::NavAgent;
using bl::NavMeshSource;
using bl::Navigation;
using bl::NavPathStatus;
using bl::Vector3;

// A 20 x 20 floor (top at y = 0) with a wall across the middle from x = -6 to 6.
class NavTest : public bltest::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    nav = &rt->AddModule<Navigation>();
  }
  static GameObject* Box(const char* name, Vector3 pos, Vector3 size, NavMeshSource::Kind kind) {
    GameObject* o = GameObject::Create(name);
    o->transform.SetPosition(pos);
    NavMeshSource::AddBox(*o, size, kind);
    return o;
  }
  void Level() {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, NavMeshSource::Kind::Walkable);
    Box("Wall", {0, 1, 0}, {12, 2, 1}, NavMeshSource::Kind::Obstacle);
  }
  NavAgent* Agent(Vector3 at) {
    GameObject* o = GameObject::Create("Agent");
    o->transform.SetPosition(at);
    auto* a = o->AddComponent<NavAgent>();
    a->speed = 4;
    a->acceleration = 10;
    return a;
  }
  // Steps until the agent has stopped at its destination or `seconds` pass.
  void RunUntilArrived(NavAgent* a, double seconds) {
    double end = Now() + seconds;
    while (Now() < end) {
      Step();
      if (!a->PathPending() && a->RemainingDistance() <= a->stoppingDistance + 0.05f &&
          a->Velocity().Magnitude() < 0.05f)
        return;
    }
  }
  Navigation* nav = nullptr;
};

TEST_F(NavTest, AgentWalksAroundObstacleAndStopsWithinStoppingDistance) {
  Level();
  ASSERT_TRUE(nav->Build());
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Info, "Navigation mesh built in"));
  NavAgent* a = Agent({0, 0, -5});
  a->stoppingDistance = 1.0f;
  ASSERT_TRUE(a->SetDestination({0, 0, 5}));
  float maxAbsXWhileCrossing = 0;
  double end = Now() + 15;
  while (Now() < end && !(a->RemainingDistance() <= 1.05f && a->Velocity().Magnitude() < 0.05f &&
                          !a->PathPending())) {
    Step();
    Vector3 p = a->transform->Position();
    if (std::fabs(p.z) < 0.5f) maxAbsXWhileCrossing = std::fmax(maxAbsXWhileCrossing, std::fabs(p.x));
  }
  Vector3 p = a->transform->Position();
  float d = Vector3::Distance(p, Vector3(0, p.y, 5));
  EXPECT_LE(d, 1.1f);
  EXPECT_GE(d, 0.7f) << "brakes to a stop at the stopping distance, not at the goal";
  EXPECT_GT(maxAbsXWhileCrossing, 6.0f) << "passed the wall's end, not through it";
  EXPECT_LE(a->RemainingDistance(), 1.05f);
  // Stays put once arrived, also when told the same destination again.
  ASSERT_TRUE(a->SetDestination({0, 0, 5}));
  EXPECT_FALSE(a->PathPending());
  Step(30);
  EXPECT_LT(Vector3::Distance(a->transform->Position(), p), 0.05f);
  EXPECT_LE(a->RemainingDistance(), 1.05f);
}

TEST_F(NavTest, SteeringTargetIsTheNextCornerOfThePath) {
  Level();
  ASSERT_TRUE(nav->Build());
  NavAgent* a = Agent({-2, 0, -5});
  ASSERT_TRUE(a->SetDestination({-2, 0, 5}));
  std::vector<Vector3> corners;
  ASSERT_EQ(nav->CalculatePath({-2, 0, -5}, {-2, 0, 5}, &corners), NavPathStatus::Complete);
  ASSERT_GE(corners.size(), 3u);
  Step(2);
  Vector3 s = a->SteeringTarget();
  EXPECT_LT(Vector3::Distance(Vector3(s.x, 0, s.z), Vector3(corners[1].x, 0, corners[1].z)), 0.3f);
  EXPECT_LT(s.x, -6.0f) << "the nearer end of the wall";
  EXPECT_NEAR(s.z, -0.5f - 0.5f, 0.4f) << "on the near side of the wall";
  // The object turns to face its way.
  Step(30);
  Vector3 f = a->transform->Forward();
  Vector3 v = a->Velocity().Normalized();
  EXPECT_GT(Vector3::Dot(f, v), 0.9f);
}

TEST_F(NavTest, StoppedAgentHoldsItsPathAndResumes) {
  Level();
  ASSERT_TRUE(nav->Build());
  NavAgent* a = Agent({5, 0, -5});
  ASSERT_TRUE(a->SetDestination({5, 0, 5}));
  RunFor(0.5);
  a->SetStopped(true);
  a->SetVelocity({});
  Vector3 held = a->transform->Position();
  RunFor(1.0);
  EXPECT_LT(Vector3::Distance(a->transform->Position(), held), 0.02f);
  EXPECT_TRUE(a->IsStopped());
  EXPECT_TRUE(a->HasPath());
  EXPECT_GT(a->RemainingDistance(), 5.0f);
  a->SetStopped(false);
  RunUntilArrived(a, 15);
  EXPECT_LT(Vector3::Distance(a->transform->Position(), a->Destination()), 0.2f);
  EXPECT_NEAR(a->Destination().z, 5.0f, 0.3f);
}

TEST_F(NavTest, UnreachableDestinationEndsAtTheNearestReachablePoint) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, NavMeshSource::Kind::Walkable);
  // A closed pen around (6, 6): its inside is an island no path reaches.
  Box("PenN", {6, 1, 9}, {6, 2, 1}, NavMeshSource::Kind::Obstacle);
  Box("PenS", {6, 1, 3}, {6, 2, 1}, NavMeshSource::Kind::Obstacle);
  Box("PenE", {9, 1, 6}, {1, 2, 7}, NavMeshSource::Kind::Obstacle);
  Box("PenW", {3, 1, 6}, {1, 2, 7}, NavMeshSource::Kind::Obstacle);
  ASSERT_TRUE(nav->Build());
  NavAgent* a = Agent({-5, 0, -5});
  ASSERT_TRUE(a->SetDestination({6, 0, 6}));
  RunUntilArrived(a, 20);
  Vector3 p = a->transform->Position();
  EXPECT_EQ(a->PathStatus(), NavPathStatus::Partial);
  EXPECT_LT(a->Velocity().Magnitude(), 0.05f);
  // Outside the pen, against its wall, as near to the goal as the mesh allows.
  bool outside = p.x < 2.5f || p.z < 2.5f;
  EXPECT_TRUE(outside) << p.x << "," << p.z;
  EXPECT_LT(Vector3::Distance(Vector3(p.x, 0, p.z), {6, 0, 6}), 6.0f);
  EXPECT_LT(Vector3::Distance(p, a->Destination()), 0.2f);

  // Far off any mesh: refused, and the agent keeps still.
  EXPECT_FALSE(a->SetDestination({500, 0, 500}));
  EXPECT_FALSE(a->HasPath());
  EXPECT_EQ(a->PathStatus(), NavPathStatus::Invalid);
}

TEST_F(NavTest, DestinationBesideTheMeshGoesToTheNearestPoint) {
  Level();
  ASSERT_TRUE(nav->Build());
  NavAgent* a = Agent({0, 0, -5});
  ASSERT_TRUE(a->SetDestination({14, 2, -5}));  // beyond the floor's edge and above it
  RunUntilArrived(a, 15);
  Vector3 p = a->transform->Position();
  EXPECT_NEAR(p.x, 9.5f, 0.4f) << "the floor's edge less the agent's radius";
  EXPECT_NEAR(p.z, -5.0f, 0.3f);
  EXPECT_NEAR(p.y, 0.0f, 0.3f) << "stays on the mesh";
  EXPECT_EQ(a->PathStatus(), NavPathStatus::Complete);
}

void BuildArena(bl::Scene&) {
  GameObject* floor = GameObject::Create("Floor");
  floor->transform.SetPosition({0, -0.5f, 0});
  NavMeshSource::AddBox(*floor, {30, 1, 30}, NavMeshSource::Kind::Walkable);
  GameObject* crate = GameObject::Create("Crate");
  crate->transform.SetPosition({2, 0.5f, 2});
  NavMeshSource::AddBox(*crate, {2, 2, 2}, NavMeshSource::Kind::Obstacle);
}

TEST_F(NavTest, SceneLoadBuildsOnceAndReloadReusesTheMesh) {
  rt->SetBuildList({{"Arena", BuildArena}, {"Empty", nullptr}});
  rt->LoadNow(0);
  ASSERT_TRUE(nav->HasMesh());
  int polys = nav->PolygonCount();
  uint64_t layout = nav->LayoutHash();
  rt->LoadNow(1);
  EXPECT_FALSE(nav->HasMesh()) << "a scene without sources has no mesh";
  rt->LoadNow(0);
  EXPECT_TRUE(nav->HasMesh());
  EXPECT_EQ(nav->BuildCount(), 1);
  EXPECT_EQ(nav->PolygonCount(), polys);
  EXPECT_EQ(nav->LayoutHash(), layout);
  EXPECT_EQ(bl::Log::Count("Navigation mesh built in"), 1);
  EXPECT_EQ(bl::Log::Count("Navigation mesh reused for this layout"), 1);
  // Another agent size is another layout.
  nav->settings.agentRadius = 0.8f;
  rt->LoadNow(0);
  EXPECT_EQ(nav->BuildCount(), 2);
}

// Floors at heights on and off the voxel grid (it starts at the floor's bottom, y = -1): the agent stands
// on each, placed and walking, not a cell above it.
TEST_F(NavTest, AgentStandsOnTheFloorAtAnyHeight) {
  for (float top : {0.0f, 0.07f, 0.13f, 0.37f, 1.05f}) {
    GameObject* floor = Box("Floor", {0, (top - 1) / 2, 0}, {20, top + 1, 20}, NavMeshSource::Kind::Walkable);
    ASSERT_TRUE(nav->Build()) << top;
    NavAgent* a = Agent({-5, top + 0.3f, -5});
    Step();
    ASSERT_TRUE(a->IsOnNavMesh()) << top;
    EXPECT_NEAR(a->transform->Position().y, top, 0.01f) << "placed, floor at " << top;
    ASSERT_TRUE(a->SetDestination({5, top, 5}));
    float worst = 0;
    for (int i = 0; i < 150; ++i) {
      Step();
      worst = std::fmax(worst, std::fabs(a->transform->Position().y - top));
    }
    EXPECT_GT(a->transform->Position().x, 0.0f) << top;
    EXPECT_LT(worst, 0.01f) << "walking, floor at " << top;
    Vector3 onMesh;
    ASSERT_TRUE(nav->SamplePosition({2, top + 0.5f, -3}, 1.0f, &onMesh)) << top;
    EXPECT_NEAR(onMesh.y, top, 0.01f) << "sampled, floor at " << top;
    GameObject::Destroy(floor);
    GameObject::Destroy(a->gameObject);
    Step();
  }
}

// A ramp keeps its slope: the agent walking up it stays on its surface (past the fold at its foot, which the
// height detail rounds off).
TEST_F(NavTest, AgentWalksUpARampOnItsSurface) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, NavMeshSource::Kind::Walkable);
  GameObject* ramp = Box("Ramp", {0, 0, 6}, {4, 0.2f, 12}, NavMeshSource::Kind::Walkable);
  ramp->transform.SetRotation(bl::Quaternion::Euler(-15, 0, 0));  // rises towards +z
  ASSERT_TRUE(nav->Build());
  const Vector3 n = ramp->transform.Rotation() * Vector3::Up();
  const Vector3 p0 = ramp->transform.Position() + n * 0.1f;
  // The ramp comes out of the floor at z = 5.6.
  auto surface = [&](Vector3 p) { return std::fmax(0.0f, p0.y - (n.x * (p.x - p0.x) + n.z * (p.z - p0.z)) / n.y); };
  NavAgent* a = Agent({0, 0, -5});
  ASSERT_TRUE(a->SetDestination({0, surface({0, 0, 9}), 9}));
  float worst = 0;
  for (int i = 0; i < 300; ++i) {
    Step();
    Vector3 p = a->transform->Position();
    if (p.z > 7) worst = std::fmax(worst, std::fabs(p.y - surface(p)));
  }
  EXPECT_GT(a->transform->Position().z, 8.5f);
  EXPECT_GT(a->transform->Position().y, 0.8f);
  EXPECT_LT(worst, 0.02f);
}

// A soldier falling past a ledge (moved by its body, not the crowd) is not pulled up onto the ledge's mesh
// a step to the side, nor dropped to the floor while in the air: its agent is placed once it lands.
TEST_F(NavTest, FallingAgentIsPlacedWhereItLandsNotOnTheLedgeBesideIt) {
  Box("Floor", {0, -0.5f, 0}, {30, 1, 30}, NavMeshSource::Kind::Walkable);
  Box("Ledge", {0, 2.5f, 0}, {4, 1, 4}, NavMeshSource::Kind::Walkable);
  ASSERT_TRUE(nav->Build());
  NavAgent* a = Agent({3.2f, 6, 0});
  for (float y = 6; y > 0.5f; y -= 0.1f) {
    a->transform->SetPosition({3.2f, y, 0});
    Step();
    ASSERT_FALSE(a->IsOnNavMesh()) << "placed in mid-air at " << y;
    ASSERT_NEAR(a->transform->Position().x, 3.2f, 1e-4f) << y;
  }
  a->transform->SetPosition({3.2f, 0, 0});
  Step();
  EXPECT_TRUE(a->IsOnNavMesh());
  EXPECT_NEAR(a->transform->Position().y, 0.0f, 0.01f);
  EXPECT_NEAR(a->transform->Position().x, 3.2f, 1e-3f);
}

TEST_F(NavTest, AgentFollowsWhenItsObjectIsMovedElsewhere) {
  Level();
  ASSERT_TRUE(nav->Build());
  NavAgent* a = Agent({5, 0, -5});
  Step();
  a->transform->SetPosition({5, 0, 5});
  ASSERT_TRUE(a->SetDestination({-5, 0, 5}));
  RunUntilArrived(a, 10);
  EXPECT_LT(Vector3::Distance(a->transform->Position(), {-5, 0, 5}), 0.3f);
  EXPECT_LT(a->transform->Position().z, 9.6f);
}

TEST_F(NavTest, WalkingAgentKeepsItsDestinationWhenTheMeshIsRebuilt) {
  Level();
  ASSERT_TRUE(nav->Build());
  NavAgent* a = Agent({-5, 0, -5});
  ASSERT_TRUE(a->SetDestination({-5, 0, 5}));
  RunFor(0.5);
  Box("Crate", {5, 0.5f, 5}, {2, 2, 2}, NavMeshSource::Kind::Obstacle);
  ASSERT_TRUE(nav->Build());
  EXPECT_EQ(nav->BuildCount(), 2);
  RunUntilArrived(a, 15);
  EXPECT_LT(Vector3::Distance(a->transform->Position(), {-5, 0, 5}), 0.3f);
}

TEST_F(NavTest, DebugViewShowsEachWalkingAgentsWayAndGoal) {
  auto& render = rt->AddModule<bl::RenderSystem>();
  Level();
  ASSERT_TRUE(nav->Build());
  NavAgent* a = Agent({0, 0, -5});
  ASSERT_TRUE(a->SetDestination({0, 0, 5}));
  Step(3);
  EXPECT_TRUE(render.Null().debugLines.empty()) << "off by default";
  bl::DebugDraw::SetEnabled(true);
  Step();
  const auto& lines = render.Null().debugLines;
  ASSERT_GT(lines.size(), 72u + 1u);  // the path round the wall and the goal's sphere
  EXPECT_LT(Vector3::Distance(lines[0].from, a->transform->Position()), 0.5f);
  EXPECT_GT(std::fabs(lines[0].to.x), 5.0f) << "the first corner is at the wall's end";
  RunUntilArrived(a, 10);
  Step();
  EXPECT_TRUE(render.Null().debugLines.empty()) << "an agent that has arrived draws nothing";
}

}  // namespace

// Nav meshes from static colliders, and region builds on worker threads
// applied at a fixed frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "tests/support/fixture.h"

namespace {

using bl::GameObject;
using bl::NavAgent;
using bl::Navigation;
using bl::Vector3;

// Objects carry the layer number itself, while the navigation settings take bit masks, hence the
// shifts in SetUp.
constexpr int kGround = 8, kWalls = 9;

class NavRegionTest : public bltest::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    rt->AddModule<bl::Physics>();
    nav = &rt->AddModule<Navigation>();
    nav->settings.walkableLayers = 1u << kGround;
    nav->settings.obstacleLayers = 1u << kWalls;
    nav->settings.tileCells = 32;  // 9.6 m tiles: a path crosses several
  }
  // Makes a box collider centred on pos. It adds no Rigidbody, which is what lets the box count as
  // a static source.
  static GameObject* Solid(const char* name, int layer, Vector3 pos, Vector3 size) {
    GameObject* o = GameObject::Create(name);
    o->layer = layer;
    o->transform.SetPosition(pos);
    o->AddComponent<bl::BoxCollider>()->size = size;
    return o;
  }
  // A 60 x 60 m yard with a 24 m wall across the middle, only colliders.
  void Yard() {
    // The ground's top lies at y = 0, and the wall covers x from -12 to 12 and z from -0.5 to 0.5.
    Solid("Ground", kGround, {0, -0.5f, 0}, {60, 1, 60});
    Solid("Wall", kWalls, {0, 1, 0}, {24, 2, 1});
  }
  NavAgent* Agent(Vector3 at) {
    GameObject* o = GameObject::Create("Soldier");
    o->transform.SetPosition(at);
    auto* a = o->AddComponent<NavAgent>();
    a->speed = 5;
    a->acceleration = 20;
    return a;
  }
  Navigation* nav = nullptr;
};

TEST_F(NavRegionTest, StaticCollidersOnTheChosenLayersAreTheSources) {
  Yard();
  // Covers z from -6 to -4, so the sample at z = -5 with a reach of only 0.3 would miss if the
  // crate had cut a hole.
  GameObject* crate = Solid("Loose_Crate", kWalls, {0, 0.5f, -5}, {2, 1, 2});
  crate->AddComponent<bl::Rigidbody>();  // moves: not a source
  Solid("Zone", kWalls, {0, 1, 5}, {4, 2, 4})->GetComponent<bl::BoxCollider>()->isTrigger = true;
  Solid("Sign", 0, {0, 1, 8}, {4, 2, 4});  // on a layer nobody chose
  ASSERT_TRUE(nav->Build());
  std::vector<Vector3> corners;
  EXPECT_EQ(nav->CalculatePath({0, 0, -10}, {0, 0, 10}, &corners), bl::NavPathStatus::Complete);
  // A straight line would have two corners, start and end; a third means the path bends.
  ASSERT_GE(corners.size(), 3u);
  EXPECT_GT(std::fabs(corners[1].x), 11.5f) << "round the end of the wall";
  EXPECT_TRUE(nav->SamplePosition({0, 0, -5}, 0.3f, nullptr)) << "the loose crate leaves no hole";
  EXPECT_TRUE(nav->SamplePosition({0, 0, 5}, 0.3f, nullptr)) << "nor the trigger";
  EXPECT_TRUE(nav->SamplePosition({0, 0, 8}, 0.3f, nullptr)) << "nor the sign";

  nav->settings.walkableLayers = nav->settings.obstacleLayers = 0;
  EXPECT_FALSE(nav->Build()) << "no layers chosen: no sources";
}

TEST_F(NavRegionTest, RegionAppliesAtItsFrameAndWaitingAgentsSetOff) {
  Yard();
  Step(2);
  EXPECT_FALSE(nav->HasMesh());
  NavAgent* a = Agent({0, 0, -10});
  // The apply frame is settled when the request is made, however soon the workers finish.
  int64_t applyAt = nav->RequestRegionBuild({0, 0, 0}, {40, 40});
  EXPECT_EQ(applyAt, rt->time.frameCount + nav->settings.regionApplyFrames);
  EXPECT_TRUE(a->SetDestination({0, 0, 10})) << "kept until the mesh comes";
  EXPECT_TRUE(a->WaitingForMesh());
  // Stops one frame short of applyAt, so the single Step after the loop is the one that must bring
  // the mesh. No earlier frame may show it, even if the build is already done.
  while (rt->time.frameCount + 1 < applyAt) {
    Step();
    ASSERT_FALSE(nav->HasMesh()) << "frame " << rt->time.frameCount;
  }
  Step();
  ASSERT_TRUE(nav->HasMesh()) << "applied at frame " << applyAt;
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Info, "Navigation region ready"));
  const bl::NavRegionStats& stats = nav->LastRegionStats();
  // A 40 m side is longer than four 9.6 m tiles, so the region needs more than three by three.
  EXPECT_GT(stats.tiles, 9);
  EXPECT_GT(stats.polygons, 0);
  EXPECT_GE(stats.threads, 1);
  EXPECT_FALSE(a->WaitingForMesh());
  EXPECT_TRUE(a->HasPath());
  // Across tile edges and round the wall to the far side.
  RunFor(10);
  EXPECT_LT(Vector3::Distance(a->transform->Position(), {0, 0, 10}), 0.5f);
  // Only the region has mesh.
  EXPECT_FALSE(nav->SamplePosition({29.5f, 0, 29.5f}, 1, nullptr));  // past the last tile (28 m)
  EXPECT_TRUE(nav->SamplePosition({15, 0, 15}, 1, nullptr));
}

TEST_F(NavRegionTest, SameRequestSameFrameSameWalk) {
  // Two runs of the same script: the agents stand in the same places frame by frame.
  auto run = [this](Vector3* at) {
    // Destroys the old runtime before the next is constructed; assigning over it would have both
    // alive at once. The old nav pointer dies with it and is set again below.
    rt.reset();
    rt = std::make_unique<bl::Runtime>();
    rt->AddModule<bl::Physics>();
    nav = &rt->AddModule<Navigation>();
    nav->settings.walkableLayers = 1u << kGround;
    nav->settings.obstacleLayers = 1u << kWalls;
    nav->settings.tileCells = 32;
    // With several workers the tiles may finish in any order, and neither the mesh nor the walk
    // may depend on that.
    nav->settings.regionThreads = 3;
    Yard();
    NavAgent* a = Agent({-8, 0, -12});
    // Both runs must request at the same frame count, or their agents would set off at different
    // times.
    Step(3);
    nav->RequestRegionBuild({0, 0, 0}, {50, 50});
    // No mesh exists yet, so the agent waits and its start also depends on the frame the region is
    // applied.
    a->SetDestination({6, 0, 12});
    RunFor(1.5);
    *at = a->transform->Position();
    return nav->PolygonCount();
  };
  Vector3 first, second;
  int polys = run(&first);
  EXPECT_EQ(run(&second), polys);
  EXPECT_EQ(first, second);
}

TEST_F(NavRegionTest, ABadRegionIsLoggedAndTheMeshInUseStays) {
  Yard();
  ASSERT_TRUE(nav->Build());
  int polys = nav->PolygonCount();
  struct Case {
    const char* what;
    Vector3 center;
    bl::Vector2 size;
    const char* error;
  };
  // The second case has only one zero side, which is enough for the region to count as having no
  // size.
  for (const Case& c : {Case{"far from any ground", {500, 0, 500}, {40, 40}, "no walkable area in the region"},
                        Case{"no size", {0, 0, 0}, {0, 40}, "the region has no size"}}) {
    // Emptied for each case so that a row cannot pass on a message left by the one before.
    bl::Log::Clear();
    nav->RequestRegionBuild(c.center, c.size);
    // One frame more than the delay, so the apply frame has surely passed and the failure has been
    // reported.
    Step(nav->settings.regionApplyFrames + 1);
    EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, std::string("Navigation region build failed: ") + c.error))
        << c.what;
    EXPECT_EQ(nav->PolygonCount(), polys) << c.what;
    EXPECT_FALSE(nav->RegionPending());
  }
  // A newer request replaces a pending one; a scene change drops it.
  nav->RequestRegionBuild({500, 0, 500}, {40, 40});
  // The request before this one lies far from any ground and would fail, so a successful finish
  // shows that this one took its place. FinishRegionBuild applies it without stepping to its
  // frame.
  nav->RequestRegionBuild({0, 0, 0}, {40, 40});
  EXPECT_TRUE(nav->FinishRegionBuild());
  // The region covers less than the 60 m yard, so a changed count shows that its mesh replaced the
  // full one.
  EXPECT_NE(nav->PolygonCount(), polys);
  nav->RequestRegionBuild({0, 0, 0}, {40, 40});
  rt->SetBuildList({{"Empty", nullptr}});
  rt->LoadNow(0);
  EXPECT_FALSE(nav->RegionPending());
}

}  // namespace

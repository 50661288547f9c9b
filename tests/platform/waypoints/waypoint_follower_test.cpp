/*
 * Sends kinematic cars round a square path and checks where they are after a counted number of
 * physics steps. Expected positions come from speed times time along the line, so each test picks
 * its step count from a distance in metres. The rest covers stopping, time scale, contacts with
 * other bodies, bad paths and the debug view.
 */
#include "platform/waypoints/waypoint_follower.h"

#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "platform/waypoints/waypoints.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using bl::Vector3;

class FollowerTest : public bltest::PhysicsTest {
 protected:
  // A 40 m square loop at ground level.
  bl::WaypointPath* Square() {
    // Each leg is 40 m, so the closed loop measures 160 m and the open path 120 m.
    return bl::BuildWaypointPath(nullptr, "Path", {{0, 0, 0}, {0, 0, 40}, {40, 0, 40}, {40, 0, 0}}, 4);
  }
  // start is the index of a waypoint, not a distance. The object is made at the origin, and the
  // follower moves it onto its path.
  bl::WaypointFollower* Car(const std::string& name, bl::WaypointPath* path, float speed, int start = 0,
                            bool loop = true) {
    bl::GameObject* o = Object(name, {0, 0, 0});
    o->tag = "traffic_Car";
    auto* box = o->AddComponent<bl::BoxCollider>();
    // With a height of 1.4 and its centre at 0.8, the box's underside is 0.1 above the ground, so
    // the car does not scrape the floor.
    box->center = {0, 0.8f, 0};
    box->size = {1.8f, 1.4f, 4};
    return bl::AddWaypointFollower(o, path, speed, start, loop);
  }
  Vector3 Pos(bl::WaypointFollower* f) const { return f->transform->Position(); }
};

TEST_F(FollowerTest, CompletesALoopTurningSmoothly) {
  auto* f = Car("Traffic", Square(), 10);
  StepPhysics();
  // Car adds no rigidbody itself; it comes with the follower.
  EXPECT_TRUE(f->GetComponent<bl::Rigidbody>()->isKinematic);
  float length = f->Line().Length();
  ASSERT_GT(length, 150);
  float maxTurn = 0;
  bl::Quaternion last = f->transform->Rotation();
  // Steps for one lap at 10 m/s: 160 m takes 16 s.
  int steps = static_cast<int>(length / 10 / kStep);
  bool wentFar = false;
  for (int i = 0; i < steps; ++i) {
    StepPhysics();
    maxTurn = std::max(maxTurn, bl::Quaternion::Angle(last, f->transform->Rotation()));
    last = f->transform->Rotation();
    // Without this a car that never left the start would also pass the position check after the
    // lap.
    wentFar = wentFar || Pos(f).x > 35;
  }
  EXPECT_TRUE(wentFar);
  // Round again, back where it started, facing the first leg.
  EXPECT_LT(Vector3::Distance(Pos(f), f->Line().PointAt(0.2f)), 0.5f);
  EXPECT_LT(maxTurn, 180 * kStep + 0.1f);  // never more than turnSpeed per step
  EXPECT_FALSE(f->Finished());
}

TEST_F(FollowerTest, OpenPathStopsAtTheEnd) {
  auto* f = Car("Criminal", Square(), 20, 0, false);
  // Enough time for 130 m at 20 m/s, 6.5 s, which is past the 120 m end of the open path.
  StepPhysics(int(130 / 20 / kStep));
  EXPECT_TRUE(f->Finished());
  EXPECT_LT(Vector3::Distance(Pos(f), {40, 0, 0}), 0.01f);
  // Further steps must neither push it past the end nor send it round again.
  StepPhysics(20);
  EXPECT_LT(Vector3::Distance(Pos(f), {40, 0, 0}), 0.01f);
}

TEST_F(FollowerTest, DisabledStopsWhereItIsAndResumesFromThere) {
  auto* f = Car("Traffic", Square(), 10);
  StepPhysics(50);
  float d = f->Distance();
  Vector3 at = Pos(f);
  f->SetEnabled(false);  // the player's trigger stops the traffic car
  StepPhysics(100);
  EXPECT_EQ(Pos(f), at);
  EXPECT_EQ(f->Distance(), d);
  f->SetEnabled(true);
  StepPhysics(1);
  // One step after waking it has moved one step's worth: the 100 steps spent disabled are not
  // caught up.
  EXPECT_NEAR(f->Distance(), d + 10 * kStep, 1e-3f);
  EXPECT_LT(Vector3::Distance(Pos(f), at), 10 * kStep + 0.01f);
}

TEST_F(FollowerTest, ObeysTheTimeScale) {
  auto* f = Car("Traffic", Square(), 10);
  StepPhysics(10);
  float d = f->Distance();
  bl::Time::SetTimeScale(0);
  StepPhysics(50);
  EXPECT_EQ(f->Distance(), d);
  bl::Time::SetTimeScale(0.5f);
  rt->Run(50, kStep * 2);  // one scaled fixed step per frame
  // Half speed on frames of double length gives one full fixed step each, so 50 frames cover the
  // same ground as 50 normal steps.
  EXPECT_NEAR(f->Distance(), d + 10 * 50 * kStep, 0.05f);
}

TEST_F(FollowerTest, FiresTriggersAndPushesTheCarsItMeets) {
  auto* f = Car("Traffic", Square(), 10);
  // The trigger spans z 19 to 21. The car's box reaches 2 m ahead of its pivot, so they meet when
  // the car is at about 17.
  bl::BoxCollider* stop = Box("traffic_stop", {0, 1, 20}, {6, 2, 2}, true);
  auto* log = stop->gameObject->AddComponent<bltest::CallbackLog>();
  Floor();
  // A parked dynamic box in the lane, further on.
  bl::GameObject* parked = Object("Parked", {0, 0.6f, 30});
  parked->AddComponent<bl::BoxCollider>()->size = {1, 1, 1};
  auto* body = Body(parked, 50);
  // After 25 m the car's front is at 27, through the trigger but still short of the parked box,
  // whose near face is at 29.5.
  StepPhysics(int(25 / 10 / kStep));
  ASSERT_FALSE(log->events.empty());
  EXPECT_EQ(log->events.front(), "TriggerEnter:Traffic");
  // The next 15 m carry the car into the box.
  StepPhysics(int(15 / 10 / kStep));
  EXPECT_GT(body->transform->Position().z, 31);  // shoved along the lane
  (void)f;
}

TEST_F(FollowerTest, SeveralFollowersShareAPathFromTheirOwnStarts) {
  auto* path = Square();
  auto* a = Car("A", path, 10, 0);
  auto* b = Car("B", path, 10, 2);
  auto* c = Car("C", path, 10, 9);  // not a waypoint: starts at the first one
  StepPhysics();
  // Waypoint 2 lies two legs of 40 m along the path, and both cars have moved equally since, so
  // the gap stays 80.
  EXPECT_NEAR(b->Distance() - a->Distance(), 80, 0.01f);
  // They start at opposite corners of the square, about 56 m apart in a straight line.
  EXPECT_GT(Vector3::Distance(Pos(a), Pos(b)), 50);
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "start waypoint 9 is not on the path"));
  EXPECT_NEAR(c->Distance(), a->Distance(), 0.01f);
}

TEST_F(FollowerTest, MissingOrDegeneratePathIsLoggedAndTheCarStays) {
  auto* none = Car("NoPath", nullptr, 10);
  // The only point is away from the origin, so a car that jumped to it would fail the position
  // check below.
  auto* one = Car("OnePoint", bl::BuildWaypointPath(nullptr, "Short", {{5, 0, 5}}), 10);
  StepPhysics(10);
  EXPECT_EQ(Pos(none), Vector3(0, 0, 0));
  EXPECT_EQ(Pos(one), Vector3(0, 0, 0));
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "no waypoint path to follow"));
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "needs two waypoints apart"));
}

TEST_F(FollowerTest, DebugViewShowsTheRoundedLineItDrives) {
  // Added before the step so that the frame's debug lines have a renderer to collect them.
  auto& render = rt->AddModule<bl::RenderSystem>();
  auto* f = Car("Traffic", Square(), 10);
  bl::DebugDraw::SetEnabled(true);
  Step();
  const auto& lines = render.Null().debugLines;
  ASSERT_GT(lines.size(), 72u + 50u);  // about every 2 m of 150 m, and a sphere on the car
  float far = 0;
  // Finds the largest x at which a line starts; close to 40 means the drawing reaches the far leg.
  for (const auto& l : lines) far = std::max(far, l.from.x);
  EXPECT_NEAR(far, 40, 1.0f) << "round the far side of the square";
  // The first line starts at the beginning of the path, drawn 0.3 above it.
  EXPECT_LT(Vector3::Distance(lines.front().from, f->Line().PointAt(0) + Vector3{0, 0.3f, 0}), 0.01f);
}

}  // namespace

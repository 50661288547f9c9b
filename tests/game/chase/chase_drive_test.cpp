// The chase played like a person plays it: walk to the car, start the
// engine, then drive after the criminal with the keyboard alone until the
// catch hands over to the shooting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/render.h"
#include "platform/vehicle/vehicle.h"
#include "platform/waypoints/waypoints.h"
#include "tests/game/chase/chase_fixture.h"

namespace bltest {
namespace {

class ChaseDriveTest : public ChaseTest {
 protected:
  static float DeltaAngle(float a, float b) { return std::fmod(a - b + 540.0f, 360.0f) - 180.0f; }
  void Keys(bool w, bool a, bool s, bool d) {
    bl::Input::FeedKey("W", w);
    bl::Input::FeedKey("A", a);
    bl::Input::FeedKey("S", s);
    bl::Input::FeedKey("D", d);
  }
  // Where a point lies along the closed loop `ring`, and the point at a
  // distance along it.
  static float Along(const std::vector<bl::Vector2>& ring, bl::Vector2 p) {
    float best = 1e9f, along = 0, walked = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
      bl::Vector2 a = ring[i], b = ring[(i + 1) % ring.size()];
      float len = bl::Vector2::Distance(a, b);
      float u = bl::Mathf::Clamp01(bl::Vector2::Dot(p - a, b - a) / (len * len));
      float d = bl::Vector2::Distance(p, a + (b - a) * u);
      if (d < best) best = d, along = walked + u * len;
      walked += len;
    }
    return along;
  }
  static bl::Vector2 At(const std::vector<bl::Vector2>& ring, float s) {
    float total = 0;
    for (size_t i = 0; i < ring.size(); ++i) total += bl::Vector2::Distance(ring[i], ring[(i + 1) % ring.size()]);
    s = std::fmod(std::fmod(s, total) + total, total);
    for (size_t i = 0;; ++i) {
      bl::Vector2 a = ring[i], b = ring[(i + 1) % ring.size()];
      float len = bl::Vector2::Distance(a, b);
      if (s <= len || i + 1 == ring.size()) return a + (b - a) * (s / len);
      s -= len;
    }
  }
  static bl::Vector2 Flat(const bl::Vector3& v) { return {v.x, v.z}; }

  // A driver on the keys: follows the road's middle line, clear of both
  // traffic lanes, slows for the corners and goes for the criminal once
  // close behind it.
  void Pursue(const std::vector<bl::Vector2>& road, bl::GameObject* police, const bl::GameObject* criminal) {
    bl::Vector2 p = Flat(police->transform.Position()), c = Flat(criminal->transform.Position());
    float speed = police->GetComponent<bl::CarController>()->ForwardSpeed();
    float sp = Along(road, p);
    float total = 0;
    for (size_t i = 0; i < road.size(); ++i) total += bl::Vector2::Distance(road[i], road[(i + 1) % road.size()]);
    float gap = std::fmod(Along(road, c) - sp + total, total);
    float look = 8 + std::fabs(speed) * 0.4f;
    bl::Vector2 target = gap < 20 ? c : At(road, sp + look);
    float yaw = police->transform.EulerAngles().y;
    float off = DeltaAngle(std::atan2(target.x - p.x, target.y - p.y) * bl::kRad2Deg, yaw);
    // A corner within braking distance: the road's heading there differs.
    bl::Vector2 far = At(road, sp + 10 + speed * 1.6f) - At(road, sp + 8 + speed * 1.6f);
    float turn = std::fabs(DeltaAngle(std::atan2(far.x, far.y) * bl::kRad2Deg, yaw));
    float want = turn > 30 ? 12.0f : 40.0f;
    // Stuck nose-on against something (a car held by the siren): back
    // off for a moment, wheel the other way, and go round.
    stuck = std::fabs(speed) < 1 ? stuck + bl::Time::DeltaTime() : 0;
    if (stuck > 1.5f) backing = 1.5f;
    if (backing > 0) {
      backing -= bl::Time::DeltaTime();
      Keys(false, off > 0, true, off < 0);
      return;
    }
    Keys(speed < want, off < -3, speed > want + 2, off > 3);
  }
  float stuck = 0, backing = 0;
};

TEST_F(ChaseDriveTest, TheCriminalCanBeCaughtByDriving) {
  struct Case {
    int level;
    const char* criminal;
    const char* handOver;  // shows once the catch is through
  };
  const Case cases[] = {{0, "Eneny_Cars_0", "Char_Main"},
                        {1, "Eneny_Cars_1", "Char_Main"},
                        {2, "Eneny_Cars_2", "Others_13"},
                        {3, "Others_15", "Char_Main"},  // the getaway car, nearer than the bike
                        {4, "Eneny_Cars_4", "Char_Main"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    std::string lvl = std::to_string(c.level);
    StartLevel(c.level);
    RunFor(5);
    ASSERT_TRUE(Click("btn_Skip_" + lvl));
    Arrive();
    RunFor(6);  // past the overlay and the skip's ad wait
    ASSERT_TRUE(Click("EngStartUP_Data"));
    bl::GameObject* police = Gm()->Players_Game[c.level];
    bl::GameObject* criminal = Obj(c.criminal);
    ASSERT_TRUE(criminal && criminal->ActiveInHierarchy());
    // The road's middle line: the ring the criminal's lane runs round.
    std::vector<bl::Vector2> road;
    bl::Vector3 mid{};
    auto* follower = criminal->GetComponent<bl::WaypointFollower>();
    for (const bl::Vector3& v : follower->path->Points()) mid = mid + v * 0.25f;
    for (const bl::Vector3& v : follower->path->Points()) {
      bl::Vector2 d = Flat(v - mid);
      road.push_back(Flat(v) + bl::Vector2{d.x > 0 ? 3.5f : -3.5f, d.y > 0 ? 3.5f : -3.5f});
    }
    stuck = backing = 0;
    double end = Now() + 90;
    while (Now() < end && !Active(c.handOver) && !Active("Panels_4")) {
      Pursue(road, police, criminal);
      Step();
    }
    Keys(false, false, false, false);
    bl::Vector3 p = police->transform.Position(), q = criminal->transform.Position();
    EXPECT_TRUE(Active(c.handOver)) << "police at (" << p.x << ", " << p.z << "), criminal at (" << q.x << ", " << q.z
                          << "), " << Now() << " s";
    EXPECT_FALSE(Active("Panels_4")) << "the chase was lost";
  }
}

}  // namespace
}  // namespace bltest

/*
 * Flies a helicopter round check points in simulated time and compares its position, heading,
 * rotor angle and motor sound with worked-out values. Build assembles the body, rotor, sound and
 * points in one batch, after which a test moves the clock on and looks again. Pausing has two
 * sides here: the game events stop and start the motor, while the time scale, set by the test
 * itself, holds the flight and the rotor.
 */
#include "game/shooter/vehicles/helicopter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "game/framework/events.h"
#include "tests/game/shooter/shooter_fixture.h"

namespace {

using bl::GameObject;
using bl::Vector3;
using Brassfire::Helicopter;
using Korvel::Events;

class HelicopterTest : public bltest::ShooterTest {
 protected:
  // A helicopter over check points at `at` with these move times, built as a
  // scene builds it.
  Helicopter* Build(const std::vector<Vector3>& at, const std::vector<float>& moveTimes) {
    // The rotor, sound and points are filled in before the batch ends, so the helicopter starts
    // with its route complete; the loop test finds it at the first point without running a frame.
    rt->BeginBatch();
    GameObject* body = GameObject::Create("Helicopter");
    rotor = GameObject::Create("Rotor", body);
    auto* heli = body->AddComponent<Helicopter>();
    heli->rotor = rotor;
    bl::AudioClips::Register(bl::AudioClips::Tone("test_rotor", 90, 0.5f));
    motor = body->AddComponent<bl::AudioSource>();
    motor->SetClip("test_rotor");
    motor->loop = true;
    heli->motorSound = motor;
    for (size_t i = 0; i < at.size(); ++i) {
      GameObject* p = GameObject::Create("Point_" + std::to_string(i));
      p->transform.SetPosition(at[i]);
      // Times pair with points by index, so moveTimes needs at least as many entries as at.
      heli->points.push_back({p, moveTimes[i]});
    }
    rt->EndBatch();
    return heli;
  }
  Vector3 Heading(const Helicopter* h) const { return h->transform->Forward(); }

  GameObject* rotor = nullptr;
  bl::AudioSource* motor = nullptr;
};

// The tolerance applies to each axis by itself, not to the distance.
void ExpectNear(Vector3 got, Vector3 want, float tolerance, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// A, B, C with move times 4, 6, 5: start at A facing B, fly to B in 6 s
// (still facing B's way), turn 2 s to face C, fly to C in 5 s, turn to face
// A, fly to A in 4 s, turn to face B, and round again.
TEST_F(HelicopterTest, FliesTheLoopLegByLegAndTurnsAtEachPoint) {
  const Vector3 a{0, 20, 0}, b{30, 20, 0}, c{30, 20, 30};
  const Vector3 toB{1, 0, 0}, toC{0, 0, 1}, toA = (a - c).Normalized();
  Helicopter* h = Build({a, b, c}, {4, 6, 5});
  ExpectNear(h->transform->Position(), a, 1e-3f, "starts at A");
  ExpectNear(Heading(h), toB, 1e-3f, "facing B");
  EXPECT_EQ(h->nextPointIndex, 1);

  // Legs and turns add up: 6, 8, 13, 15, 19, 21, 27 seconds. Most checks sit 0.05 to 0.1 s after
  // such a moment, so a frame's rounding does not matter.
  struct Check {
    double t;
    Vector3 position, heading;
    const char* what;
  } checks[] = {
      {3.0, (a + b) * 0.5f, toB, "halfway to B at half the leg (in-out easing is symmetric)"},
      {6.05, b, toB, "at B, the heading of the leg"},
      {7.0, b, (toB + toC).Normalized(), "turning on the spot, halfway"},
      {8.05, b, toC, "facing C after 2 s"},
      {13.1, c, toC, "at C after 5 s"},
      {15.1, c, toA, "facing A"},
      {19.1, a, toA, "back at A after 4 s"},
      {21.05, a, toB, "facing B again"},
      {27.05, b, toB, "and at B once more: the loop goes on"},
  };
  for (const Check& k : checks) {
    // Times are absolute from the start, so the rows must stay in rising order.
    RunUntil(k.t);
    ExpectNear(h->transform->Position(), k.position, 0.05f, k.what);
    ExpectNear(Heading(h), k.heading, 0.03f, k.what);
  }
  // The index starts at 1 and has gone up by one at each of four arrivals (B, C, A, B). It wraps
  // only when used: 5 % 3 = 2, which is C.
  EXPECT_EQ(h->nextPointIndex, 5) << "counts up without bound";
  EXPECT_EQ(h->nextPoint.point, h->points[2].point);
}

TEST_F(HelicopterTest, RotorTurnsAtItsSpeedInScaledTime) {
  Build({{0, 10, 0}, {10, 10, 0}}, {5, 5});
  RunFor(0.25);
  float yaw = rotor->transform.LocalEulerAngles().y;
  // 440 * 0.25 = 110 degrees; the one-degree tolerance is far less than a frame's turn.
  EXPECT_NEAR(yaw, 110, 1.0f) << "440 degrees a second";
  bl::Time::SetTimeScale(0);
  RunFor(0.5);
  EXPECT_NEAR(rotor->transform.LocalEulerAngles().y, yaw, 1e-3f) << "stands still while paused";
}

TEST_F(HelicopterTest, PauseFreezesTheFlightAndStopsTheMotor) {
  Helicopter* h = Build({{0, 10, 0}, {10, 10, 0}}, {5, 5});
  Events::GamePaused.Call();
  EXPECT_FALSE(motor->IsPlaying()) << "stops even though it was not playing";
  RunFor(1);
  bl::Time::SetTimeScale(0);
  Vector3 frozen = h->transform->Position();
  RunFor(2);
  ExpectNear(h->transform->Position(), frozen, 1e-5f, "frozen at time scale 0");
  bl::Time::SetTimeScale(1);
  Events::GameResumed.Call();
  EXPECT_TRUE(motor->IsPlaying());
  RunFor(1);
  EXPECT_GT(h->transform->Position().x, frozen.x + 0.5f) << "flies on";
}

// The lone point is at (5, 10, 5) but the body stays at the origin: it is not even moved to its
// first point.
TEST_F(HelicopterTest, TooFewPointsStayPut) {
  Helicopter* one = Build({{5, 10, 5}}, {3});
  EXPECT_TRUE(bl::Log::Contains("Helicopter: points count must be more than 1."));
  RunFor(3);
  ExpectNear(one->transform->Position(), Vector3::Zero(), 1e-5f, "one point: where it was built");

  // Drops the message from the first helicopter, which would otherwise be found by the check
  // below.
  bl::Log::Clear();
  Helicopter* none = Build({}, {});
  RunFor(1);
  EXPECT_FALSE(bl::Log::Contains("Helicopter")) << "no points: no message";
  EXPECT_EQ(none->nextPoint.point, nullptr);
}

TEST_F(HelicopterTest, DisablingEndsThePatrolForGood) {
  Helicopter* h = Build({{0, 10, 0}, {10, 10, 0}}, {5, 5});
  RunFor(1);
  h->SetEnabled(false);
  h->SetEnabled(true);
  // Taken after switching off and on again, so three seconds of a restarted patrol would show as
  // movement.
  Vector3 left = h->transform->Position();
  RunFor(3);
  ExpectNear(h->transform->Position(), left, 1e-5f, "not restarted");
}

}  // namespace

// The same build, seed and inputs give the same run: chase level 0 driven by
// the autopilot twice in fresh runtimes, the second after a burst of
// allocations that moves everything on the heap, gives the same trace and
// the same body poses second by second.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/chase/chase_autopilot.h"
#include "tests/game/chase/chase_fixture.h"

namespace bltest {
namespace {

class ChaseDeterminismTest : public ChaseTest {
 protected:
  struct Run {
    std::vector<uint64_t> poses;  // a hash of every body's pose, once a second
    std::vector<std::string> trace;
  };

  // FNV-1a over the position and rotation bits of every body, in registration order.
  static uint64_t PoseHash() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float f) {
      uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
    };
    for (bl::Component* c : bl::Runtime::Current().AllComponents()) {
      auto* rb = dynamic_cast<bl::Rigidbody*>(c);
      if (!rb || rb->IsDestroying()) continue;
      bl::Vector3 p = rb->transform->Position();
      bl::Quaternion q = rb->transform->Rotation();
      for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
    }
    return h;
  }

  // Skip the intro, walk to the car, drive after the criminal until the
  // catch, then a few seconds of the shooting phase.
  Run Play() {
    Run run;
    StartLevel(0);
    RunFor(5);
    EXPECT_TRUE(Click("btn_Skip_0"));
    Arrive();
    RunFor(6);
    EXPECT_TRUE(Click("EngStartUP_Data"));
    bl::GameObject* police = Gm()->Players_Game[0];
    bl::GameObject* criminal = Obj("Eneny_Cars_0");
    ChaseAutopilot driver(criminal);
    double sample = Now() + 1;
    double end = Now() + 60;
    double caught = -1;
    while (Now() < end && (caught < 0 || Now() < caught + 5)) {
      if (caught < 0) driver.Drive(police, criminal);
      Step();
      if (caught < 0 && (Active("Char_Main") || Active("Panels_4"))) {
        caught = Now();
        ChaseAutopilot::Release();
      }
      if (Now() + 1e-9 >= sample) {
        run.poses.push_back(PoseHash());
        sample += 1;
      }
    }
    ChaseAutopilot::Release();
    EXPECT_GE(caught, 0) << "the autopilot never caught the criminal";
    run.trace = bl::Trace::Captured();
    return run;
  }
};

TEST_F(ChaseDeterminismTest, TheSameRunTwiceGivesTheSameTraceAndBodyPoses) {
  Run first = Play();

  TearDown();
  // Blocks of many sizes, every other one freed again: the second run's
  // objects land at other addresses and in another order.
  std::vector<std::unique_ptr<char[]>> burst;
  for (int i = 0; i < 60000; ++i) burst.emplace_back(new char[16 + (i * 37) % 2048]);
  for (int i = 0; i < 60000; i += 2) burst[i].reset();
  SetUp();
  Run second = Play();

  ASSERT_GT(first.poses.size(), 20u);
  ASSERT_EQ(first.poses.size(), second.poses.size());
  for (size_t i = 0; i < first.poses.size(); ++i) ASSERT_EQ(first.poses[i], second.poses[i]) << "poses differ at second " << i + 1;
  ASSERT_EQ(first.trace.size(), second.trace.size());
  for (size_t i = 0; i < first.trace.size(); ++i) ASSERT_EQ(first.trace[i], second.trace[i]) << "trace line " << i;
}

}  // namespace
}  // namespace bltest

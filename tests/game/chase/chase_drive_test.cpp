// The chase played like a person plays it: walk to the car, start the
// engine, then drive after the criminal with the keyboard alone until the
// catch hands over to the shooting.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/chase/chase_autopilot.h"
#include "tests/game/chase/chase_fixture.h"

namespace bltest {
namespace {

using ChaseDriveTest = ChaseTest;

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
    ChaseAutopilot driver(criminal);
    double end = Now() + 90;
    while (Now() < end && !Active(c.handOver) && !Active("Panels_4")) {
      driver.Drive(police, criminal);
      Step();
    }
    ChaseAutopilot::Release();
    bl::Vector3 p = police->transform.Position(), q = criminal->transform.Position();
    EXPECT_TRUE(Active(c.handOver)) << "police at (" << p.x << ", " << p.z << "), criminal at (" << q.x << ", " << q.z
                          << "), " << Now() << " s";
    EXPECT_FALSE(Active("Panels_4")) << "the chase was lost";
  }
}

}  // namespace
}  // namespace bltest

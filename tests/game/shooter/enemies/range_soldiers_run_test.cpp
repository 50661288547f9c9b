// "Range_1" played by the real binary: the officer kills the sentry with a
// rifle round to the head, using only his controls; standing still and
// silent, he is found by the patrol and shot dead.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/game_run.h"

namespace {

using bltest::GameRun;
using nlohmann::json;

bool Bus(const json& j, const char* name) { return j["ev"] == "bus" && j["name"] == name; }
bool EnemyLine(const json& j, const char* path, const char* state) {
  return j["ev"] == "enemy" && j["path"] == path && j["state"] == state;
}
int64_t FrameOf(const GameRun& r, double t, const char* busName) {
  for (const json& j : r.trace)
    if (Bus(j, busName) && std::fabs(j["t"].get<double>() - t) < 1e-6) return j["frame"].get<int64_t>();
  return -1;
}

// scripts/examples/range_headshot.jsonl: turn 80 degrees left (200 px at
// 0.4 degrees a pixel) and lift the view 6 degrees, so the screen's centre
// is on the sentry's head, 31 m off along the line of the right shoulder;
// take the rifle (slot 1) and fire once.
TEST(RangeSoldiersRun, ARifleRoundToTheHeadKillsTheSentryAndCountsAsAHeadshot) {
  GameRun r = bltest::RunGame({"--headless", "--fresh", "--start", "Range_1", "--until", "5", "--script",
                               std::string(BL_SOURCE_DIR) + "/scripts/examples/range_headshot.jsonl"},
                              "range_headshot");
  ASSERT_EQ(r.code, 0) << r.err;
  double killed = r.First([](const json& j) {
    return Bus(j, "EnemyKilled") && j["args"][0] == "Soldier_Sentry";
  });
  ASSERT_GT(killed, 3.0) << "killed after the shot";
  double head = r.First([](const json& j) { return Bus(j, "EnemyHeadshot"); });
  ASSERT_GT(head, 0);
  EXPECT_EQ(FrameOf(r, head, "EnemyHeadshot"), FrameOf(r, killed, "EnemyKilled")) << "the killing hit was the head";
  EXPECT_EQ(r.First([](const json& j) { return Bus(j, "PlayerFire"); }, 3.1), -1) << "one round";
  EXPECT_LT(r.First([](const json& j) { return EnemyLine(j, "Soldier_Sentry", "death"); }), killed + 1e-6);
  EXPECT_EQ(r.First([](const json& j) { return EnemyLine(j, "Soldier_Sentry", "attack"); }), -1)
      << "31 m off, he never heard the shot";
}

TEST(RangeSoldiersRun, APatrolThatBringsTheStandingSilentOfficerIntoViewKillsHim) {
  GameRun r = bltest::RunGame({"--headless", "--fresh", "--start", "Range_1", "--until", "60"}, "range_patrol");
  ASSERT_EQ(r.code, 0) << r.err;
  double attack = r.First([](const json& j) { return EnemyLine(j, "Soldier_Patrol", "attack"); });
  ASSERT_GT(attack, 20.0) << "after his wait, on his way back to the yard";
  json at;
  for (const json& j : r.trace)
    if (EnemyLine(j, "Soldier_Patrol", "attack")) {
      at = j;
      break;
    }
  const double d = std::hypot(at["x"].get<double>() - 26, at["z"].get<double>() - 4);
  EXPECT_LT(d, 40) << "in view within 40 m";
  double died = r.First([](const json& j) { return Bus(j, "PlayerDied"); });
  ASSERT_GT(died, attack) << "shot dead within the minute";
  for (const char* other : {"Soldier_Cover_Block", "Soldier_Cover_Crates", "Soldier_Sentry"})
    EXPECT_EQ(r.First([other](const json& j) { return EnemyLine(j, other, "attack"); }), -1) << other;
  EXPECT_GT(r.First([](const json& j) { return EnemyLine(j, "Soldier_Patrol", "player died"); }), 0)
      << "and then he stands";
}

}  // namespace

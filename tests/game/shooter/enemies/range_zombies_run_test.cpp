// "Range_1" played by the real binary: a zombie left alone comes down from
// the ledge to the standing officer and strikes him; killing the range's
// sentry (hand-placed) brings the generator's next wave, and a grenade
// killing that wave brings the one after.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/game_run.h"

namespace {

using bltest::GameRun;
using nlohmann::json;

// Each test plays one run of the program, stops if the exit code isn't 0, and then works on the
// recorded trace, whose JSON lines are told apart by "ev". The predicates pick lines, First turns
// a pick into its time or -1 when nothing matches, and the checks compare those times for order
// and coincidence.
bool Bus(const json& j, const char* name) { return j["ev"] == "bus" && j["name"] == name; }
bool ZombieLine(const json& j, const char* path, const char* state) {
  return j["ev"] == "zombie" && j["path"] == path && j["state"] == state;
}
// Returns the line itself where First gives its time, so that its position can be read. The
// pointer leads into r.trace and is good only as long as r lives. A plain function pointer is
// taken, so a lambda passed here can't capture.
const json* FirstLine(const GameRun& r, bool (*match)(const json&)) {
  for (const json& j : r.trace)
    if (match(j)) return &j;
  return nullptr;
}

TEST(RangeZombiesRun, AZombieLeftAloneComesDownToTheStandingOfficerAndStrikesHim) {
  GameRun r = bltest::RunGame({"--headless", "--fresh", "--start", "Range_1", "--until", "27"}, "range_zombie");
  ASSERT_EQ(r.code, 0) << r.err;
  double chase = r.First([](const json& j) { return ZombieLine(j, "Zombie_Ledge_Near", "chase"); });
  EXPECT_GT(chase, 15.0) << "after its wait at the ledge's end";
  double attack = r.First([](const json& j) { return ZombieLine(j, "Zombie_Ledge_Near", "attack"); });
  ASSERT_GT(attack, chase);
  // The assertion above stops the test when there is no attack line, since -1 is never greater
  // than chase, so the pointer isn't null here.
  const json* at = FirstLine(r, [](const json& j) { return ZombieLine(j, "Zombie_Ledge_Near", "attack"); });
  EXPECT_LT(std::hypot(at->at("x").get<double>() - 26, at->at("z").get<double>() - 4), 1.2)
      << "within a metre of where he stands";
  double blow = r.First(
      [](const json& j) { return j["ev"] == "zombie_blow" && j["path"] == "Zombie_Ledge_Near" && j["hit"] == true; },
      attack);
  ASSERT_GT(blow, attack);
  EXPECT_LT(blow, attack + 1.1) << "the clip's first blow";
  double hit = r.First([](const json& j) { return Bus(j, "PlayerZombieHit") && j["args"][0] == "Zombie_Ledge_Near"; });
  EXPECT_NEAR(hit, blow, 1e-6) << "the blow reached him";
  EXPECT_GT(r.First([](const json& j) { return Bus(j, "PlayerChangedHP"); }, blow), 0);
}

TEST(RangeZombiesRun, EachWaveComesWhenTheLastOfTheOneBeforeFallsTheSentryCountedWithThem) {
  GameRun r = bltest::RunGame({"--headless", "--fresh", "--start", "Range_1", "--until", "11", "--script",
                               std::string(BL_SOURCE_DIR) + "/scripts/examples/range_waves.jsonl"},
                              "range_waves");
  ASSERT_EQ(r.code, 0) << r.err;
  auto wave = [&](int index) {
    return r.First([index](const json& j) { return j["ev"] == "wave" && j["index"] == index; });
  };
  // Takes a soldier's name by capture, which First accepts; a soldier who never falls gives -1.
  auto killed = [&](const char* soldier) {
    return r.First([soldier](const json& j) { return Bus(j, "EnemyKilled") && j["args"][0] == soldier; });
  };
  EXPECT_EQ(wave(0), 0) << "the lookout at the start";
  double sentry = killed("Soldier_Sentry");
  ASSERT_GT(sentry, 3.0) << "shot by the officer";
  EXPECT_NEAR(wave(1), sentry, 1e-6) << "the hand-placed sentry counts: wave 1 comes at once";
  EXPECT_LT(killed("Soldier_Wave0_0"), 0) << "though the lookout still stands";
  double first = killed("Soldier_Wave1_0"), second = killed("Soldier_Wave1_1");
  ASSERT_GT(first, sentry) << "the grenade";
  ASSERT_GT(second, sentry);
  // The blast may fell the two in either order, so the later of the two times is the one that
  // counts.
  EXPECT_NEAR(wave(2), std::max(first, second), 1e-6) << "wave 2 with the last of wave 1";
  for (const json& j : r.trace)
    if (j["ev"] == "wave" && j["index"] == 2) {
      EXPECT_EQ(j["spawned"], 2);
      EXPECT_EQ(j["alive"], 2);
    }
}

}  // namespace

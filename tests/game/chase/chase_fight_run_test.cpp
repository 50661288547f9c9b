// The fight of a chase level played by the real binary from a script.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_run.h"

namespace bltest {
namespace {

using nlohmann::json;

bool Bus(const json& j, const char* name) { return j["ev"] == "bus" && j["name"] == name; }

// scripts/examples/chase_fight.jsonl: the catch at 15 s, the fight at 17;
// a half-second burst of rifle fire at the driver at 18 s (he stands 33 m
// off, his back to the officer, and the kick walks the rounds up to his
// head), then the officer walks up the road firing into the air, and the
// gang turns on him.
TEST(ChaseFightRun, AKillCountsThenTheOfficerFallsAndTheLevelFails) {
  GameRun r = RunGame({"--headless", "--fresh", "--start", "Game_Play", "--level", "chase:0", "--until", "32",
                       "--trace-active", "*", "--script",
                       std::string(BL_SOURCE_DIR) + "/scripts/examples/chase_fight.jsonl"},
                      "chase_fight");
  ASSERT_EQ(r.code, 0) << r.err;
  double fight = r.Active("Char_Main", true);
  ASSERT_GT(fight, 15);
  double killed = r.First([](const json& j) {
    return Bus(j, "EnemyKilled") && j["args"][0] == "Enemy_Shoot_0/Soldier_Driver_0";
  });
  EXPECT_GT(killed, 18);
  EXPECT_LT(r.First([](const json& j) { return Bus(j, "EnemyKilled"); }, killed + 1e-3), 0) << "one kill only";
  double died = r.First([](const json& j) { return Bus(j, "PlayerDied"); });
  ASSERT_GT(died, 19.5);
  EXPECT_NEAR(r.Active("Canvas/Panels_4", true, fight), died, 1e-6);
  EXPECT_NEAR(r.Active("Char_Main/DesktopInput", false, fight), died, 1e-6) << "his controls stop";
  EXPECT_NEAR(r.Active("Canvas/Panels_0", true), died + 6, 1e-6);
  EXPECT_LT(r.First([](const json& j) { return j["ev"] == "store"; }), 0) << "a failure stores nothing";
}

// The hidden debug button ends a fight as a second kill would.
TEST(ChaseFightRun, TheDebugButtonCompletesALevelInItsFight) {
  GameRun r = RunGame({"--headless", "--fresh", "--start", "Game_Play", "--level", "chase:4", "--until", "27",
                       "--trace-active", "*", "--debug"},
                      "chase_fight_debug",
                      R"({"at": 5, "do": "click", "target": "btn_Skip_4"}
{"at": 5.5, "do": "place", "target": "Char_controller_Simple", "at_object": "Door_Spot"}
{"at": 11, "do": "click", "target": "EngStartUP_Data"}
{"at": 15, "do": "place", "target": "Players_Game_4", "at_object": "Eneny_Cars_4"}
{"at": 20, "do": "click", "target": "Complete_Game"}
)");
  ASSERT_EQ(r.code, 0) << r.err;
  double fight = r.Active("Char_Main", true);
  ASSERT_GT(fight, 15);
  ASSERT_LT(fight, 20);
  double done = r.First([](const json& j) { return j["ev"] == "store" && j["key"] == "UnlockLevel_4"; });
  EXPECT_NEAR(done, 20, 2.0 / 60);
  EXPECT_NEAR(r.Active("Char_Main/DesktopInput", false, fight), done, 1e-6);
  EXPECT_NEAR(r.Active("Canvas/Panels_1", true), done + 6, 1e-6);
  EXPECT_LT(r.First([](const json& j) { return Bus(j, "PlayerDied"); }), 0);
}

}  // namespace
}  // namespace bltest

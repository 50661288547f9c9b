// Whole runs of the binary started in "Game_Play" at a chase level.
#include <gtest/gtest.h>

#include "tests/support/game_run.h"

namespace bltest {
namespace {

// Starts the game binary headless through RunGame, optionally feeds it a script of timed clicks
// and placements, and then reads the outcome from the events the run recorded. The tests look up
// the second at which an object was switched, a value stored, an ad requested or a scene loaded,
// and a negative time stands for an event that did not happen. Later expectations are mostly
// computed from earlier event times, so a chain such as catch, completion, panel is checked link
// by link.
constexpr double kFrame = 1.0 / 60 + 1e-6;

// The extra arguments go after the common ones. RunGame takes the tag before the script, the
// reverse of the order here.
GameRun Chase(int level, const std::string& script, double until, const std::string& tag,
             std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"--headless", "--fresh", "--start", "Game_Play", "--level",
                                   "chase:" + std::to_string(level), "--until", std::to_string(until),
                                   "--trace-active", "*"};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunGame(args, tag, script);
}

// Gives the time of the first write of exactly this value to this key, or a negative number if
// there was none. The event kind is tested first, so key and value are read on store events alone.
double Store(const GameRun& r, const std::string& key, int value) {
  return r.First([&](const nlohmann::json& j) { return j["ev"] == "store" && j["key"] == key && j["value"] == value; });
}

TEST(ChaseRun, LevelZeroWithoutSkipping) {
  GameRun r = Chase(0, "", 93, "l0");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NEAR(r.Active("Canvas/btn_Skip_0", true), 4, kFrame);
  EXPECT_NEAR(r.Active("Canvas/btn_Skip_0", false, 5), 91.48, kFrame);
  EXPECT_NEAR(r.Active("Char_controller_Simple", true), 91.48, kFrame);
}

TEST(ChaseRun, LevelThreeOverlayBeforeTheOfficerTakesOver) {
  GameRun r = Chase(3, "", 77, "l3");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NEAR(r.Active("Canvas/Panels_2", true), 73.44, kFrame);
  // The search starts at 74 s, after the overlay came up at 73.44, so it finds the switch-off that
  // ends the two seconds: 73.44 + 2 = 75.44.
  EXPECT_NEAR(r.Active("Canvas/Panels_2", false, 74), 75.44, kFrame);
  EXPECT_NEAR(r.Active("Char_controller_Simple", true), 75.44, kFrame);
}

TEST(ChaseRun, SkipInLevelOneAtTwenty) {
  GameRun r = Chase(1, R"({"at": 20, "do": "click", "target": "btn_Skip_1"})" "\n", 95, "l1skip");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NEAR(r.Ad("ShowRewardedVideoAd"), 20, kFrame);
  EXPECT_NEAR(r.Active("Char_controller_Simple", true), 20, kFrame);
  EXPECT_NEAR(r.Active("Canvas/Panels_4", true), 20, kFrame);
  EXPECT_NEAR(r.Active("Canvas/Panels_4", false, 20), 25, kFrame);
  // The intro's own end (at 90.3 s) never runs: the skip button is not switched again.
  EXPECT_LT(r.Active("Canvas/btn_Skip_1", false, 21), 0);
}

TEST(ChaseRun, LevelTwoCatchCompletesTenSecondsLater) {
  // The engine is clicked at 11 s because the skip at 5 s puts a panel up for five seconds, until
  // 10. The placement at 15 s causes the catch.
  GameRun r = Chase(2,
                    R"({"at": 5, "do": "click", "target": "btn_Skip_2"}
{"at": 5.5, "do": "place", "target": "Char_controller_Simple", "at_object": "Door_Spot"}
{"at": 11, "do": "click", "target": "EngStartUP_Data"}
{"at": 15, "do": "place", "target": "Players_Game_2", "at_object": "Eneny_Cars_2"}
)",
                    35, "l2catch");
  ASSERT_EQ(r.code, 0) << r.err;
  double arrived = r.Active("Levels_2/Traffic_Lev_2", true);
  EXPECT_NEAR(arrived, 5.5, 0.1);
  EXPECT_NEAR(r.Active("Canvas/Panels_2", false, arrived + 0.1), arrived + 2, 0.05);
  // The arrow going off marks the catch. It comes on with the engine at 11 s, so the search starts
  // just after that.
  double caught = r.Active("Levels_Arrow_2", false, 11.5);
  ASSERT_GT(caught, 15);
  double done = Store(r, "UnlockLevel_2", 1);
  EXPECT_NEAR(done, caught + 10, 0.05);
  EXPECT_NEAR(Store(r, "TotalCash", 1000), done, 1e-6);
  EXPECT_NEAR(Store(r, "TotalCash2", 300), done, 1e-6);
  EXPECT_NEAR(r.Ad("ShowInterstitialAd", done), done + 2, 1e-6);
  // With a catch at 15 s, completion falls at 25, the interstitial at 27 and this panel at 31,
  // inside the 35 s run.
  EXPECT_NEAR(r.Active("Canvas/Panels_1", true), done + 6, 1e-6);
}

TEST(ChaseRun, LevelZeroCatchHandsOverAndAFailStoresNothing) {
  GameRun r = Chase(0,
                    R"({"at": 5, "do": "click", "target": "btn_Skip_0"}
{"at": 5.5, "do": "place", "target": "Char_controller_Simple", "at_object": "Door_Spot"}
{"at": 11, "do": "click", "target": "EngStartUP_Data"}
{"at": 15, "do": "place", "target": "Players_Game_0", "at_object": "Eneny_Cars_0"}
{"at": 20, "do": "place", "target": "Players_Game_0", "at_object": "Levels_0/Fail_Water"}
)",
                    28, "l0catch");
  ASSERT_EQ(r.code, 0) << r.err;
  double caught = r.Active("Levels_Arrow_0", false, 11.5);
  ASSERT_GT(caught, 15);
  EXPECT_NEAR(r.Active("Char_Main", true), caught + 2, 0.05);
  EXPECT_NEAR(r.Active("Enemy_Shoot_0", true), caught + 2, 0.05);
  // The skip at 5 s also raises Panels_4, so the search starts at 19 s to find the failure at
  // about 20.
  double failed = r.Active("Canvas/Panels_4", true, 19);
  ASSERT_GT(failed, 19);
  EXPECT_NEAR(r.Active("Canvas/Panels_0", true), failed + 6, 1e-6);
  EXPECT_LT(r.First([](const nlohmann::json& j) { return j["ev"] == "store"; }), 0);
}

TEST(ChaseRun, NextAfterTheLastLevelGoesHome) {
  GameRun r = Chase(4,
                    R"({"at": 1, "do": "click", "target": "Complete_Game"}
{"at": 8, "do": "click", "target": "Next"}
)",
                    16, "l4next", {"--debug"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_GT(Store(r, "Blue1", 4), 0);
  double home = r.First([](const nlohmann::json& j) { return j["ev"] == "scene" && j["name"] == "Main"; });
  // Completion at 1 s brings its panel at 7, Next is clicked at 8, and its six-second ad wait ends
  // at 14.
  EXPECT_NEAR(home, 14, 1e-6);
}

// The button that finishes a level exists only in runs that ask for it.
TEST(ChaseRun, CompleteGameButtonOnlyWithDebug) {
  const std::string click = R"({"at": 1, "do": "click", "target": "Complete_Game"})" "\n";
  GameRun plain = Chase(0, click, 2, "nodebug");
  ASSERT_EQ(plain.code, 0) << plain.err;
  EXPECT_LT(Store(plain, "UnlockLevel_0", 1), 0);
  GameRun debug = Chase(0, click, 2, "debug", {"--debug"});
  ASSERT_EQ(debug.code, 0) << debug.err;
  EXPECT_NEAR(Store(debug, "UnlockLevel_0", 1), 1, kFrame);
}

}  // namespace
}  // namespace bltest

// Whole runs played with the keyboard: Escape and P pause the chase (on
// foot, driving), Escape pauses the fight the shooter's way, P pauses the parking, Escape and Return
// leave the panels, Escape goes back through the menus.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_run.h"

namespace bltest {
namespace {

// A key is acted on by the frame that reads it, up to a frame after the
// script's time (a scripted tap lands in the input stage itself).
constexpr double kFrame = 2.0 / 60 + 1e-6;

std::string Key(double at, const std::string& key) {
  return R"({"at": )" + std::to_string(at) + R"(, "do": "key_down", "key": ")" + key + "\"}\n" + R"({"at": )" +
         std::to_string(at + 0.1) + R"(, "do": "key_up", "key": ")" + key + "\"}\n";
}

TEST(DesktopKeys, ChaseOnFootDrivingAndInTheFight) {
  std::string script = R"({"at": 5, "do": "click", "target": "btn_Skip_0"}
{"at": 17.5, "do": "place", "target": "Char_controller_Simple", "at_object": "Door_Spot"}
{"at": 23, "do": "click", "target": "EngStartUP_Data"}
{"at": 40, "do": "place", "target": "Players_Game_0", "at_object": "Eneny_Cars_0"}
)" + Key(10.5, "Escape") + Key(17, "Escape") + Key(24, "P") + Key(31, "Return") +
                       Key(43, "P") + Key(44, "Escape") + Key(46, "Return");
  GameRun r = RunGame({"--headless", "--fresh", "--start", "Game_Play", "--level", "chase:0", "--until", "51",
                       "--trace-active", "*"},
                      "keys_chase", script);
  ASSERT_EQ(r.code, 0) << r.err;
  // On foot: Escape pauses, and Escape on the pause panel resumes.
  EXPECT_NEAR(r.Active("Canvas/Panels_4", true, 10), 10.5, kFrame);
  EXPECT_NEAR(r.Active("Canvas/Panels_3", true, 10), 16.5, kFrame);
  EXPECT_NEAR(r.Active("Canvas/Panels_3", false, 16.6), 17, kFrame);
  // Driving: P pauses, Return resumes.
  EXPECT_NEAR(r.Active("Canvas/Panels_4", true, 23.5), 24, kFrame);
  EXPECT_NEAR(r.Active("Canvas/Panels_3", false, 30.1), 31, kFrame);
  // The fight: P is the shooter's; Escape stops time under the shooter's
  // pause panel, not the chase's, and Return resumes.
  double fight = r.Active("Char_Main", true);
  ASSERT_GT(fight, 40);
  ASSERT_LT(fight, 43);
  EXPECT_LT(r.Active("Canvas/Panels_4", true, fight), 0);
  EXPECT_NEAR(r.Active("canv_1/Pause", true, fight), 44, kFrame);
  EXPECT_NEAR(r.First([](const nlohmann::json& j) { return j["ev"] == "timescale" && j["value"] == 0; }, fight), 44,
              kFrame);
  EXPECT_NEAR(r.First([](const nlohmann::json& j) { return j["ev"] == "timescale" && j["value"] == 1; }, 44), 46,
              kFrame);
}

TEST(DesktopKeys, ParkingPausesAndResumes) {
  GameRun r = RunGame({"--headless", "--fresh", "--start", "Game_Play_P_Parking", "--until", "9", "--trace-active",
                       "*"},
                      "keys_parking", Key(1, "P") + Key(7.5, "Escape"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NEAR(r.Active("Canvas/Panels__2", true), 1, kFrame);
  EXPECT_NEAR(r.Active("Canvas/Panels__1", true), 7, kFrame);
  EXPECT_NEAR(r.Active("Canvas/Panels__1", false, 7.1), 7.5, kFrame);
  EXPECT_NEAR(r.Active("Ui_Game", true, 7.1), 7.5, kFrame);
}

// Return while typing the name only ends the edit; Escape walks back from
// the mode choice to the main panel, then asks about leaving, and Return
// there confirms.
TEST(DesktopKeys, MenusGoBackAndConfirm) {
  std::string script = R"({"at": 0.5, "do": "click", "target": "First_Name"}
{"at": 2, "do": "click", "target": "Profile_Save"}
{"at": 8, "do": "click", "target": "Play"}
)" + Key(1, "Return") + Key(15, "Escape") + Key(16, "Escape") + Key(17, "Return");
  GameRun r = RunGame({"--headless", "--fresh", "--start", "Main", "--until", "20", "--trace-active", "*"},
                      "keys_menu", script);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NEAR(r.Active("Canvas/Panels_2", true), 2, kFrame);  // the first Return saved nothing
  EXPECT_NEAR(r.Active("Canvas/Panels_0", true, 14.5), 15, kFrame);
  EXPECT_NEAR(r.Active("Canvas/Panels_4", true), 16, kFrame);
  ASSERT_FALSE(r.trace.empty());
  EXPECT_LT(r.trace.back()["t"].get<double>(), 17.2) << "Exit_Yes quits the run";
}

}  // namespace
}  // namespace bltest

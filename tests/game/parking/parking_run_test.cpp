// Headless runs of the real game binary straight into the parking scene:
// a script places the car and clicks, the trace and tree dumps tell what
// happened and when.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/game_run.h"

namespace {

using nlohmann::json;

// A run's trace, with lookups by fields.
struct RunTrace {
  bltest::GameRun run;

  // Unscaled time of the first event at or after `from` whose fields include
  // every field of `match`; -1 if none.
  double TimeOf(const json& match, double from = 0) const {
    return run.First(
        [&](const json& e) {
          // A missing field counts as a mismatch. The contains check has to come first, since
          // operator[] on a const json needs the key to exist.
          for (auto it = match.begin(); it != match.end(); ++it)
            if (!e.contains(it.key()) || e[it.key()] != *it) return false;
          return true;
        },
        from);
  }
  int Count(const json& match) const {
    int n = 0;
    // Each search resumes 1 ms after the last hit, so matching events less than 1 ms apart count
    // as one. The loop ends when TimeOf gives -1.
    for (double from = 0; (from = TimeOf(match, from)) >= 0; from += 1e-3) ++n;
    return n;
  }
};

std::string Path(const std::string& name) { return ::testing::TempDir() + "parking_" + name; }

// Runs the game once from a fresh start, with the script passed as one JSON action per line. The
// pattern after --trace-active is what makes the panels appear as "active" events, on which the
// timing checks rest. The run is bounded at 60 s, though each script here quits much earlier.
RunTrace Play(const std::string& name, int level, const std::vector<std::string>& script) {
  std::string text;
  for (const auto& l : script) text += l + "\n";
  RunTrace r{bltest::RunGame({"--headless", "--fresh", "--start", "Game_Play_P_Parking", "--level",
                              "parking:" + std::to_string(level), "--trace-active", "Canvas/Panels__*", "--until", "60"},
                             "parking_" + name, text)};
  // A failed run does not stop the test; its error output is attached to the failure.
  EXPECT_EQ(r.run.code, 0) << r.run.err;
  return r;
}

// Objects of a tree dump by path.
json Dump(const std::string& file) {
  // The dump holds one JSON object per line. If a path occurs twice the later line wins, and a
  // file that cannot be opened gives an empty object.
  json byPath = json::object();
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) {
      json o = json::parse(line);
      byPath[o["path"].get<std::string>()] = o;
    }
  return byPath;
}

float Dist(const json& a, const json& b) {
  float d = 0;
  for (int i = 0; i < 3; ++i) d += std::pow(a["position"][i].get<float>() - b["position"][i].get<float>(), 2.0f);
  return std::sqrt(d);
}

// Level 4 keeps its bay on the top deck, one step deeper in the tree than the other levels.
std::string Bay(int level) {
  return level == 4 ? "Levels_/Levels__4/Deck_Top/Target_Bay" : "Levels_/Levels__" + std::to_string(level) + "/Target_Bay";
}

// `rest` is the inside of a JSON object without its braces: At(14, "\"do\": \"quit\"") gives
// {"at": 14.000000, "do": "quit"}.
std::string At(double t, const std::string& rest) { return "{\"at\": " + std::to_string(t) + ", " + rest + "}"; }

TEST(ParkingRunTest, PlacingTheCarInTheBayCompletesTheLevelOnTime) {
  // Level 4 is the last one: its bay has another path and it stores one value more.
  for (int level : {1, 4}) {
    SCOPED_TRACE(level);
    std::string dump = Path("start" + std::to_string(level) + ".dump");
    // The dump at 0.5 s has to come before the placing at 1 s, or it would no longer show the car
    // at its start marker.
    RunTrace r = Play("finish" + std::to_string(level), level,
                 {At(0.5, "\"do\": \"dump\", \"file\": \"" + dump + "\""),
                  At(1, "\"do\": \"place\", \"target\": \"Player_\", \"at_object\": \"" + Bay(level) + "\""),
                  At(14, "\"do\": \"quit\"")});
    json tree = Dump(dump);
    EXPECT_LT(Dist(tree["Player_"], tree["Pos_start/Pos_start_" + std::to_string(level)]), 0.2f);
    EXPECT_TRUE(tree["Levels_/Levels__" + std::to_string(level)]["active"].get<bool>());

    std::string unlock = "UnlockLevel_PC" + std::to_string(level);
    double done = r.TimeOf({{"ev", "store"}, {"key", unlock}, {"value", 1}});
    // The car is placed at 1 s and completion follows 5 s after the bay notices it, which makes 6
    // s plus a short delay for the trigger.
    EXPECT_NEAR(done, 6.03, 0.05);
    // The tolerance of 1e-6 means the same moment as the unlock. A fresh run starts without cash,
    // so the stored total equals the award of 1000.
    EXPECT_NEAR(r.TimeOf({{"ev", "store"}, {"key", "TotalCash"}, {"value", 1000}}), done, 1e-6);
    EXPECT_EQ(r.Count({{"ev", "store"}, {"key", "TotalCash2"}}), 0);
    EXPECT_EQ(r.Count({{"ev", "store"}, {"key", "Blue"}, {"value", 4}}), level == 4 ? 1 : 0);
    EXPECT_NEAR(r.TimeOf({{"ev", "active"}, {"path", "Canvas/Panels__2"}, {"value", true}}), done, 1e-6);
    // Searching from 1 s skips ads shown before the car was placed. With `done` at 6.03 this one
    // is due at about 8.03.
    EXPECT_NEAR(r.TimeOf({{"ev", "ad"}, {"op", "ShowInterstitialAd"}}, 1), done + 2, 0.05);
    EXPECT_NEAR(r.TimeOf({{"ev", "active"}, {"path", "Canvas/Panels__0"}, {"value", true}}), done + 6, 0.05);
    // The overlay goes away as the completion panel appears, at about 12.03 s, which is why the
    // script quits only at 14. Searching from `done` ignores an earlier switch-off.
    EXPECT_NEAR(r.TimeOf({{"ev", "active"}, {"path", "Canvas/Panels__2"}, {"value", false}}, done), done + 6, 0.05);
  }
}

TEST(ParkingRunTest, PauseShowsThePausePanelSixSecondsLater) {
  // The click at 1 s sets the clock: overlay and banner at 1, interstitial at 3, pause panel at 7.
  // Resuming at 8 therefore finds its button on show.
  RunTrace r = Play("pause", 2,
               {At(1, "\"do\": \"click\", \"target\": \"Puase_Game\""),
                At(8, "\"do\": \"click\", \"target\": \"Canvas/Panels__1/Resumme\""), At(9, "\"do\": \"quit\"")});
  EXPECT_NEAR(r.TimeOf({{"ev", "active"}, {"path", "Canvas/Panels__2"}, {"value", true}}), 1, 0.02);
  EXPECT_NEAR(r.TimeOf({{"ev", "ad"}, {"op", "ShowRectangleBannerBottomLeft"}}), 1, 0.02);
  EXPECT_NEAR(r.TimeOf({{"ev", "ad"}, {"op", "ShowInterstitialAd"}}), 3, 0.05);
  EXPECT_NEAR(r.TimeOf({{"ev", "active"}, {"path", "Canvas/Panels__1"}, {"value", true}}), 7, 0.05);
  // Starting at 7.5 s skips the pause click at 1 s, so this must be the click on the resume
  // button, and it must have had an effect.
  EXPECT_NEAR(r.TimeOf({{"ev", "click"}, {"reacted", true}}, 7.5), 8, 0.02);
  EXPECT_NEAR(r.TimeOf({{"ev", "active"}, {"path", "Canvas/Panels__1"}, {"value", false}}, 7.5), 8, 0.02);
  // With only the event kind to match, a store of any key would be counted.
  EXPECT_EQ(r.Count({{"ev", "store"}}), 0) << "a pause stores nothing";
}

TEST(ParkingRunTest, NextLoadsTheFollowingLevelOrMainAfterTheLast) {
  // Level 2 has a level after it and 4 has none, so the two rounds cover both branches.
  for (int level : {2, 4}) {
    SCOPED_TRACE(level);
    std::string dump = Path("next" + std::to_string(level) + ".dump");
    // Parking at 1 s brings the completion panel at about 12 s, so the click at 13 lands on a
    // visible button. Leaving takes another 6 s, and the dump at 19.5 shows the scene that came
    // next.
    RunTrace r = Play("next" + std::to_string(level), level,
                 {At(1, "\"do\": \"place\", \"target\": \"Player_\", \"at_object\": \"" + Bay(level) + "\""),
                  At(13, "\"do\": \"click\", \"target\": \"NExt\""),
                  At(19.5, "\"do\": \"dump\", \"file\": \"" + dump + "\""), At(20, "\"do\": \"quit\"")});
    // The finish has its own interstitial at about 8 s. Searching from 12.9 passes over it to the
    // one due 2 s after the click.
    EXPECT_NEAR(r.TimeOf({{"ev", "ad"}, {"op", "ShowInterstitialAd"}}, 12.9), 15, 0.05);
    const char* next = level == 4 ? "Main" : "Game_Play_P_Parking";
    // After level 2 the same scene is loaded again, so the search must start at the click or it
    // would find the run's first load.
    EXPECT_NEAR(r.TimeOf({{"ev", "scene"}, {"name", next}}, 13), 19, 0.05);
    // After level 4 the dump is of "Main", which has no level or marker to compare.
    if (level == 2) {
      json tree = Dump(dump);
      EXPECT_TRUE(tree["Levels_/Levels__3"]["active"].get<bool>());
      EXPECT_LT(Dist(tree["Player_"], tree["Pos_start/Pos_start_3"]), 0.2f);
    }
  }
}

// In and out of a parked car's volume and a barrier's: the animator goes on
// and off, the arm goes up and comes down.
TEST(ParkingRunTest, ParkedCarsAndBarriersFollowTheCarInAndOut) {
  std::string in = Path("props_in.dump"), out = Path("props_out.dump");
  std::string car = "Levels_/Levels__3/Parked_Car_0", arm = "Levels_/Levels__3/Barrier_0/Gate/Arm/Bar";
  // The car visits the parked car at 1 s, the barrier at 1.5 and another level's marker at 3. The
  // dumps at 2.5 and 4.5 come at least a second after a move, time enough for the arm to finish
  // its swing.
  RunTrace r = Play("props", 3,
               {At(0.5, "\"do\": \"dump\", \"file\": \"" + out + ".0\""),
                At(1, "\"do\": \"place\", \"target\": \"Player_\", \"at_object\": \"" + car + "\""),
                At(1.3, "\"do\": \"dump\", \"file\": \"" + in + ".car\""),
                At(1.5, "\"do\": \"place\", \"target\": \"Player_\", \"at_object\": \"Levels_/Levels__3/Barrier_0\""),
                At(2.5, "\"do\": \"dump\", \"file\": \"" + in + "\""),
                At(3, "\"do\": \"place\", \"target\": \"Player_\", \"at_object\": \"Pos_start/Pos_start_0\""),
                At(4.5, "\"do\": \"dump\", \"file\": \"" + out + "\""), At(5, "\"do\": \"quit\"")});
  json before = Dump(out + ".0"), atCar = Dump(in + ".car"), inside = Dump(in), after = Dump(out);
  // The dump lists components as text, and the bare word "Animator" means enabled. An entry that
  // only begins with it counts as off, and so does an object without one.
  auto animatorOn = [&](const json& tree) {
    for (const auto& c : tree[car]["components"])
      if (c.get<std::string>().rfind("Animator", 0) == 0) return c.get<std::string>() == "Animator";
    return false;
  };
  EXPECT_FALSE(animatorOn(before));
  EXPECT_TRUE(animatorOn(atCar));
  EXPECT_FALSE(animatorOn(inside)) << "off again once the police car moved on";
  EXPECT_FALSE(animatorOn(after));
  // Index 1 is the height. The later dumps are measured against this resting value, so the test
  // does not depend on how high the level stands.
  float down = before[arm]["position"][1].get<float>();
  EXPECT_GT(inside[arm]["position"][1].get<float>(), down + 1.5f) << "the arm lifted";
  EXPECT_NEAR(after[arm]["position"][1].get<float>(), down, 0.05f) << "and came down";
  EXPECT_EQ(r.Count({{"ev", "log"}, {"level", "error"}}), 0);
}

TEST(ParkingRunTest, ALevelNumberTheSceneDoesNotHavePlaysLevelZero) {
  std::string dump = Path("bad.dump");
  RunTrace r = Play("bad", 9, {At(0.5, "\"do\": \"dump\", \"file\": \"" + dump + "\""), At(1, "\"do\": \"quit\"")});
  // Counts errors of any text, so the run must log nothing at error level besides the line checked
  // next.
  EXPECT_EQ(r.Count({{"ev", "log"}, {"level", "error"}}), 1);
  // The text is compared as a whole, including the level count, so a change of wording in the game
  // has to be repeated here.
  EXPECT_GE(r.TimeOf({{"ev", "log"}, {"level", "error"}, {"text", "Parking level 9 is not in this scene (it has 5); playing level 0"}}), 0);
  json tree = Dump(dump);
  EXPECT_TRUE(tree["Levels_/Levels__0"]["active"].get<bool>());
  EXPECT_LT(Dist(tree["Player_"], tree["Pos_start/Pos_start_0"]), 0.2f);
}

}  // namespace

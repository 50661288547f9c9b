// The shooting range's example script: from the privacy gate through the
// main menu's third mode into the shooter menu, a weapon and a range, then
// pause, Home to the shooter menu and back to the main menu. Every screen
// and scene comes up in order, at its time.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_run.h"

namespace bltest {
namespace {

TEST(ShootingRangeScript, MainToTheRangeAndBackShowsEveryScreenAtItsTime) {
  GameRun r = RunGame({"--headless", "--fresh", "--until", "57", "--trace-active", "*", "--script",
                       std::string(BL_SOURCE_DIR) + "/scripts/examples/shooting_range.jsonl"},
                      "shooting_range");
  ASSERT_EQ(r.code, 0) << r.err;
  for (const auto& j : r.trace) {
    if (j["ev"] == "click") {
      EXPECT_TRUE(j["reacted"].get<bool>()) << j.dump();
    }
  }

  // What must show, in this order, and when (unscaled seconds).
  const struct {
    const char* ev;
    const char* what;  // a scene's name or an object's path turning on
    double at;
  } steps[] = {
      {"scene", "Main", 18},
      {"active", "Canvas/Panels_3", 31},  // mode selection
      {"scene", "Shooter_Menu", 38},      // "Shooting range" and its ad break
      {"active", "Canvas/Menu", 38},
      {"active", "Canvas/WeaponChoose", 39},
      {"active", "Canvas/LocationChoose", 41},
      {"active", "Canvas/Downloading", 43},
      {"scene", "Range_2", 43.2},
      {"active", "Shooter_Panels/Pause", 46.02},
      {"active", "Shooter_Panels/Downloading", 47},  // Home
      {"scene", "Shooter_Menu", 47.2},
      {"active", "Canvas/Menu", 47.2},
      {"active", "Overlay/Loading_Main", 49},  // "Main menu"
      {"scene", "Main", 55},
  };
  double from = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.ev) + " " + s.what);
    double t = r.First(
        [&](const nlohmann::json& j) {
          if (j["ev"] != s.ev) return false;
          return s.ev == std::string("scene") ? j["name"] == s.what : j["path"] == s.what && j["value"] == true;
        },
        from);
    EXPECT_NEAR(t, s.at, 0.05);
    if (t >= 0) from = t;
  }
  // Weapon 2 was on show when the range was chosen; each menu change had its ad.
  EXPECT_NEAR(r.First([](const nlohmann::json& j) {
    return j["ev"] == "store" && j["key"] == "Weapon" && j["value"] == "Rifle";
  }),
              40, 0.05);
  EXPECT_NEAR(r.Ad("ShowInterstitialAd", 32), 34, 0.05);
  EXPECT_NEAR(r.Ad("ShowInterstitialAd", 49), 51, 0.05);
}

}  // namespace
}  // namespace bltest

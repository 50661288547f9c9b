// The grenade example played through "Range_1": the officer turns to the
// parked sedan and holds a grenade until its fuse is nearly out, then lobs
// it; it goes off over the car, blowing the car up and shoving the loose
// crates behind it. He then walks up past the car onto the terrain patch,
// whose steps sound by its alpha map. The helicopter flies its loop all
// the while.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/game_run.h"

namespace {

using bltest::GameRun;
using nlohmann::json;

TEST(RangeGrenade, AGrenadeBlowsUpTheCarShovesTheCratesAndTheTerrainSoundsByItsLayers) {
  GameRun r = bltest::RunGame({"--headless", "--fresh", "--start", "Range_1", "--until", "11.5", "--script",
                               std::string(BL_SOURCE_DIR) + "/scripts/examples/range_grenade.jsonl"},
                              "range_grenade");
  ASSERT_EQ(r.code, 0) << r.err;

  double thrown = r.First([](const json& j) { return j["ev"] == "grenade" && j["on"] == "throw"; });
  ASSERT_GT(thrown, 5.6) << "after the release, at the throw clip's release point";
  EXPECT_LT(thrown, 6.1);
  double blast = r.First([](const json& j) { return j["ev"] == "grenade" && j["on"] == "explode"; });
  EXPECT_NEAR(blast, 6.5, 0.05) << "5 s after it was taken in hand, not after the throw";
  double car = r.First([](const json& j) { return j["ev"] == "vehicle" && j["on"] == "explode" && j["name"] == "Sedan"; });
  EXPECT_NEAR(car, blast, 1e-6) << "the sedan in reach blows up with it";
  int crates = 0;
  for (const json& j : r.trace) {
    if (j["ev"] == "grenade" && j["on"] == "explode") {
      EXPECT_FALSE(j["in_hand"].get<bool>());
      EXPECT_GT(j["y"].get<double>(), 1) << "in the air over the car";
      EXPECT_LT(j["x"].get<double>(), 24) << "more than 2 m from him";
    }
    if (j["ev"] == "grenade" && j["on"] == "push")
      crates += j["object"].get<std::string>().rfind("Loose_Crate_", 0) == 0;
    if (j["ev"] == "log") {
      EXPECT_NE(j["level"], "error") << j;
    }
  }
  EXPECT_GE(crates, 2) << "the blast shoves the crates in its reach";

  double onTerrain = r.First([](const json& j) { return j["ev"] == "footstep" && j["on"] == "terrain"; }, 7);
  ASSERT_GT(onTerrain, 0) << "walked onto the terrain patch";
  json step = *std::find_if(r.trace.begin(), r.trace.end(), [&](const json& j) {
    return j["ev"] == "footstep" && j["t"].get<double>() == onTerrain;
  });
  EXPECT_EQ(step["layer"], 0) << "grass, where he walks on it";
  EXPECT_EQ(step["clip"].get<std::string>().rfind("step_grass_", 0), 0u) << step;
  EXPECT_GT(r.First([](const json& j) { return j["ev"] == "footstep" && j["on"] == "mesh"; }, 7), 0)
      << "the wooden strip before it";
  EXPECT_GE(r.First([](const json& j) { return j["ev"] == "helicopter"; }), 0);
}

}  // namespace

// The officer in "Range_1", played by the README's example script: he turns
// to the sedan parked behind his left shoulder, walks up to it, gets in,
// drives a lap round the range (along the front fence, up the left one,
// along the targets, down between two cover blocks and back along the
// fence) and gets out where he started. The trace's "bus", "vehicle" and
// "player" lines show each step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/game_run.h"

namespace {

using bltest::GameRun;
using nlohmann::json;

double Planar(const json& a, const json& b) {
  return std::hypot(a["x"].get<double>() - b["x"].get<double>(), a["z"].get<double>() - b["z"].get<double>());
}

TEST(RangeDriveLap, GetsInDrivesALapOfAHundredMetresAndGetsOutWhereHeStarted) {
  GameRun r = bltest::RunGame({"--headless", "--fresh", "--start", "Range_1", "--until", "35", "--script",
                               std::string(BL_SOURCE_DIR) + "/scripts/examples/range_drive_lap.jsonl"},
                              "range_drive_lap");
  ASSERT_EQ(r.code, 0) << r.err;
  auto bus = [&](const char* name, double from = 0) {
    return r.First([&](const json& j) { return j["ev"] == "bus" && j["name"] == name; }, from);
  };
  double seen = bus("PlayerDetectVehicle");
  double in = bus("PlayerGetInVehicle");
  double out = bus("PlayerGetOutVehicle");
  ASSERT_GT(seen, 1) << "he looks at the car once close enough";
  ASSERT_GT(in, seen);
  ASSERT_GT(out, in + 25);
  EXPECT_GT(bus("PlayerUndetectVehicle", out), 0) << "standing beside it, he no longer looks at it";

  std::vector<json> lap;
  for (const json& j : r.trace)
    if (j["ev"] == "vehicle" && j["name"] == "Sedan") lap.push_back(j);
  ASSERT_GE(lap.size(), 3u);
  EXPECT_EQ(lap.front()["on"], "get_in");
  EXPECT_EQ(lap.back()["on"], "get_out");
  double driven = 0, furthest = 0, fastest = 0;
  for (size_t i = 1; i < lap.size(); ++i) {
    driven += Planar(lap[i - 1], lap[i]);
    furthest = std::max(furthest, Planar(lap.front(), lap[i]));
    fastest = std::max(fastest, lap[i]["speed"].get<double>());
  }
  EXPECT_GE(driven, 100) << "a lap of at least 100 m";
  EXPECT_GT(furthest, 30) << "round the range, not on the spot";
  EXPECT_LT(Planar(lap.front(), lap.back()), 5) << "back where it started";
  EXPECT_LT(lap.back()["speed"].get<double>(), 0.1) << "stopped before he gets out";
  EXPECT_GT(fastest, 5);

  // On his feet beside the car, then down on the ground.
  double landed = r.First([](const json& j) { return j["ev"] == "player" && j["on"] == "land"; }, out);
  ASSERT_GT(landed, out);
  for (const json& j : r.trace) {
    if (j["ev"] == "log") {
      EXPECT_NE(j["level"], "error") << j;
    }
  }
}

}  // namespace

// The officer played through "Range_1" by a script: he walks to the slope,
// runs up it onto the ledge, turns left, walks off the ledge, crouches,
// walks crouched, stands and jumps. The trace's "player" lines say where he
// is and what he does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_run.h"

namespace {

using bltest::GameRun;
using nlohmann::json;

// The turn is a drag over the camera touchpad (F2 hands the look to the
// touch panels and back): 492 px at the stored sensitivity are 90 degrees.
const char* kScript = R"(
{"at": 0.5, "do": "key_down", "key": "W"}
{"at": 1.5, "do": "key_down", "key": "Left Shift"}
{"at": 4.3, "do": "key_up", "key": "Left Shift"}
{"at": 4.3, "do": "key_up", "key": "W"}
{"at": 4.5, "do": "key_down", "key": "F2"}
{"at": 4.6, "do": "key_up", "key": "F2"}
{"at": 4.8, "do": "pointer_down", "x": 1250, "y": 400, "id": 1}
{"at": 4.9, "do": "drag", "x": 758, "y": 400, "id": 1}
{"at": 5.0, "do": "pointer_up", "x": 758, "y": 400, "id": 1}
{"at": 5.1, "do": "key_down", "key": "F2"}
{"at": 5.2, "do": "key_up", "key": "F2"}
{"at": 5.5, "do": "key_down", "key": "W"}
{"at": 9.0, "do": "key_up", "key": "W"}
{"at": 9.3, "do": "key_down", "key": "C"}
{"at": 9.4, "do": "key_up", "key": "C"}
{"at": 9.5, "do": "key_down", "key": "D"}
{"at": 10.5, "do": "key_up", "key": "D"}
{"at": 10.8, "do": "key_down", "key": "C"}
{"at": 10.9, "do": "key_up", "key": "C"}
{"at": 11.2, "do": "key_down", "key": "Space"}
{"at": 11.3, "do": "key_up", "key": "Space"}
)";

// The "player" lines of the trace between two times.
std::vector<json> Player(const GameRun& r, double from, double to) {
  std::vector<json> out;
  for (const json& j : r.trace)
    if (j["ev"] == "player" && j["t"].get<double>() >= from && j["t"].get<double>() <= to) out.push_back(j);
  return out;
}

double Max(const std::vector<json>& lines, const char* key) {
  double m = -1e9;
  for (const json& j : lines) m = std::max(m, j[key].get<double>());
  return m;
}

TEST(RangeWalkRun, WalksRunsTurnsDropsOffTheLedgeCrouchesAndJumps) {
  GameRun r = bltest::RunGame({"--headless", "--fresh", "--start", "Range_1", "--until", "12.5"}, "range_walk", kScript);
  ASSERT_EQ(r.code, 0) << r.err;

  std::vector<json> walk = Player(r, 0.9, 1.5), run = Player(r, 1.8, 4.3);
  ASSERT_FALSE(walk.empty());
  ASSERT_FALSE(run.empty());
  for (const json& j : walk) EXPECT_FALSE(j["running"].get<bool>());
  for (const json& j : run) EXPECT_TRUE(j["running"].get<bool>()) << j;
  EXPECT_NEAR(Max(Player(r, 4.4, 5.4), "y"), 1.53, 0.01) << "up the slope, on the ledge";

  std::vector<json> turned = Player(r, 5.3, 5.5);
  ASSERT_FALSE(turned.empty());
  EXPECT_NEAR(turned.back()["yaw"].get<double>(), 270, 1) << "facing the ledge's edge";

  double dropped = r.First([](const json& j) { return j["ev"] == "player" && j["on"] == "airborne"; }, 5.5);
  ASSERT_GT(dropped, 0) << "walked off the ledge";
  double landed = r.First([](const json& j) { return j["ev"] == "player" && j["on"] == "land"; }, dropped);
  ASSERT_GT(landed, dropped);
  std::vector<json> below = Player(r, landed, landed);
  ASSERT_FALSE(below.empty());
  EXPECT_NEAR(below[0]["y"].get<double>(), 0.03, 0.01) << "on the ground below";
  EXPECT_LT(below[0]["x"].get<double>(), 14) << "past the ledge's edge";

  double crouched = r.First([](const json& j) { return j["ev"] == "player" && j["on"] == "crouch"; }, 9.3);
  double stood = r.First([](const json& j) { return j["ev"] == "player" && j["on"] == "stand"; }, 10.8);
  ASSERT_GT(crouched, 0);
  ASSERT_GT(stood, crouched);
  std::vector<json> crouchWalk = Player(r, 9.75, 10.5);
  ASSERT_GE(crouchWalk.size(), 2u);
  double z = crouchWalk.back()["z"].get<double>() - crouchWalk.front()["z"].get<double>();
  double t = crouchWalk.back()["t"].get<double>() - crouchWalk.front()["t"].get<double>();
  EXPECT_NEAR(z / t, 2.5, 0.1) << "crouched strafe speed, to his right";

  double jumped = r.First([](const json& j) { return j["ev"] == "player" && j["on"] == "jump"; }, 11.2);
  ASSERT_GT(jumped, 0);
  EXPECT_GT(Max(Player(r, jumped, 12.5), "y"), 1.5) << "a jump of about two metres";
  for (const json& j : r.trace) {
    if (j["ev"] == "log") {
      EXPECT_NE(j["level"], "error") << j;
    }
  }
}

}  // namespace

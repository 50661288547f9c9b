// The README's headless example: its script plays from the privacy gate into
// the first chase level.
#include <gtest/gtest.h>

#include "tests/support/game_run.h"

namespace bltest {
namespace {

TEST(ExampleScript, PlaysFromTheGateIntoChaseLevelZero) {
  GameRun r = RunGame({"--headless", "--fresh", "--until", "45", "--script",
                       std::string(BL_SOURCE_DIR) + "/scripts/examples/first_level.jsonl"},
                      "example");
  ASSERT_EQ(r.code, 0) << r.err;
  int clicks = 0;
  for (const auto& j : r.trace)
    if (j["ev"] == "click") {
      EXPECT_TRUE(j["reacted"].get<bool>()) << j.dump();
      ++clicks;
    }
  EXPECT_EQ(clicks, 5);
  double main = r.First([](const nlohmann::json& j) { return j["ev"] == "scene" && j["name"] == "Main"; });
  EXPECT_NEAR(main, 18, 0.05);
  double level = r.First([](const nlohmann::json& j) { return j["ev"] == "scene" && j["name"] == "Game_Play"; });
  EXPECT_NEAR(level, 44, 0.05);
}

}  // namespace
}  // namespace bltest

// The bot plays a level from its start to its completion panel with a
// player's inputs only: the run exits 0 and its table says "completed".
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_run.h"

namespace bltest {
namespace {

struct BotCase {
  const char* level;
  const char* row;
};

class BotPlays : public ::testing::TestWithParam<BotCase> {};

TEST_P(BotPlays, ALevelToItsCompletion) {
  const BotCase& c = GetParam();
  std::string tag = std::string("bot_") + c.level;
  for (char& ch : tag)
    if (ch == ':') ch = '_';
  GameRun r = RunGame({"--headless", "--fresh", "--bot", "--level", c.level, "--until", "600"}, tag);
  EXPECT_EQ(r.code, 0) << r.err;
  double done = r.First([&](const nlohmann::json& j) {
    return j["ev"] == "log" && j["text"] == std::string("Bot: ") + c.row + " completed";
  });
  EXPECT_GT(done, 0) << "no completion in the trace";
  // Only a player's inputs: no script line, no debug control.
  for (const auto& j : r.trace) {
    ASSERT_NE(j["ev"], "script") << j.dump();
    if (j["ev"] == "click") {
      EXPECT_TRUE(j["reacted"].get<bool>()) << j.dump();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(OneOfEachMode, BotPlays,
                         ::testing::Values(BotCase{"chase:0", "chase 0"}, BotCase{"parking:0", "parking 0"}),
                         [](const auto& info) {
                           std::string level = info.param.level;
                           return level.substr(0, level.find(':'));
                         });

}  // namespace
}  // namespace bltest

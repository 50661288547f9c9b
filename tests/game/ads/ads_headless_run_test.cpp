// Whole runs of the game binary with the stand-in network configured by --ads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "content/build_list.h"
#include "tests/support/game_run.h"

namespace {

using bltest::GameRun;
using bltest::RunGame;

// Matches a substring, so callers can leave out the varying detail at the end of a message. The
// event kind is tested first, which keeps "text" from being read on other events.
bool HasLog(const GameRun& r, const std::string& part) {
  for (const auto& j : r.trace)
    if (j["ev"] == "log" && j["text"].get<std::string>().find(part) != std::string::npos) return true;
  return false;
}

bool HasScene(const GameRun& r, const std::string& name) {
  for (const auto& j : r.trace)
    if (j["ev"] == "scene" && j["name"] == name) return true;
  return false;
}

TEST(AdsHeadlessRun, TheServiceStartsAndLoadsWhetherOrNotTheNetworkFills) {
  struct Case {
    const char* fill;
    const char* interstitialLine;
  };
  // Fill is a chance from 0 to 1, so the two ends make the outcome certain: 0 never fills and 1
  // always does.
  const Case cases[] = {
      {"0", "interstitial ad failed to load an ad with error : "},
      {"1", "Interstitial ad loaded with response : "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("fill=") + c.fill);
    GameRun r = RunGame({"--headless", "--fresh", "--until", "3", "--seed", "5", "--ads",
                     std::string("fill=") + c.fill + ",latency=0.5,show=1.5"},
                    std::string("fill") + c.fill);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(HasLog(r, "startInit"));
    EXPECT_TRUE(HasLog(r, c.interstitialLine));
    EXPECT_TRUE(HasLog(r, "Consent form Required"));
  }
}

TEST(AdsHeadlessRun, TheStartupChainReachesTheMainMenuWhetherOrNotTheNetworkFills) {
  // Looked up at run time, so a build list without the scene skips the test instead of failing it.
  bool hasMain = false;
  for (const auto& s : content::BuildList()) hasMain = hasMain || s.name == "Main";
  if (!hasMain) GTEST_SKIP() << "the build list has no \"Main\" scene yet";
  std::string script = ::testing::TempDir() + "ads_script_accept.jsonl";
  // The stream is a temporary, closed at the end of the statement, so the script is complete on
  // disk before the game reads it. The gate scene comes up at 12 s, so a click at 13 s finds its
  // button; Main follows about 5 s later, well inside the 30 s run.
  std::ofstream(script) << "{\"at\": 13.0, \"do\": \"click\", \"target\": \"Accepted\"}\n";
  for (const char* fill : {"0", "1"}) {
    SCOPED_TRACE(std::string("fill=") + fill);
    GameRun r = RunGame({"--headless", "--fresh", "--until", "30", "--script", script, "--ads",
                     std::string("fill=") + fill + ",latency=0.5,show=1.5"},
                    std::string("main") + fill);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(HasScene(r, "Main"));
  }
}

TEST(AdsHeadlessRun, ScriptedReturnsFromTheBackgroundReachTheService) {
  std::string script = ::testing::TempDir() + "ads_script_app.jsonl";
  std::ofstream(script) << "{\"at\": 2.0, \"do\": \"app\", \"event\": \"background\"}\n"
                           "{\"at\": 2.5, \"do\": \"app\", \"event\": \"foreground\"}\n";
  GameRun r = RunGame({"--headless", "--fresh", "--until", "6", "--script", script, "--ads", "show=1.5"}, "app");
  EXPECT_EQ(r.code, 0) << r.err;
  std::vector<double> delayed, shown, closed;
  for (const auto& j : r.trace) {
    if (j["ev"] == "ad" && j["op"] == "DelayInAppOpen") delayed.push_back(j["t"]);
    if (j["ev"] == "ad_sdk" && j["op"] == "show" && j["format"] == "app_open") shown.push_back(j["t"]);
    if (j["ev"] == "ad_sdk" && j["op"] == "close" && j["format"] == "app_open") closed.push_back(j["t"]);
  }
  ASSERT_EQ(delayed.size(), 1u);
  // The foreground event at 2.5 s plus a delay of 0.15 s gives 2.65, with one frame of tolerance.
  EXPECT_NEAR(delayed[0], 2.65, 1.0 / 60 + 1e-6);
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_EQ(closed.size(), 1u) << "headless, the ad closes by itself";
  // Measured from the show rather than from the start, so only the length set by show=1.5 matters.
  EXPECT_NEAR(closed[0] - shown[0], 1.5, 1.0 / 60 + 1e-6);
}

TEST(AdsHeadlessRun, BadAdsValuesStopTheRunWithExitCodeTwo) {
  GameRun r = RunGame({"--headless", "--fresh", "--until", "1", "--ads", "fill=2"}, "bad");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("option --ads: fill needs a chance from 0 to 1, not \"2\""), std::string::npos) << r.err;
  // An empty trace shows that the bad value is refused before the run records anything.
  EXPECT_TRUE(r.trace.empty());
}

}  // namespace

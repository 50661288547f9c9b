/*
 * Follows the game from Init through SP0, SP1 and the PP gate to Main, checking in the trace when
 * scenes and ads appear, in unscaled seconds. The value stored under "PP" decides at the gate: 4
 * passes it, while a fresh store or a 1 keeps the player there.
 */
#include <gtest/gtest.h>

#include "tests/game/app/app_fixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class StartupChainTest : public bltest::GameTest {};

TEST_F(StartupChainTest, FirstStartWaitsAtTheGateUntilAccepted) {
  Start();
  RunUntil(12.5);
  EXPECT_NEAR(TimeOf("\"name\":\"SP0\""), 4.0, kFrame);
  EXPECT_NEAR(TimeOf("\"op\":\"ShowBannerTopLeft\""), 6.0, kFrame);
  EXPECT_NEAR(TimeOf("\"op\":\"ShowBannerTopRight\""), 8.0, kFrame);
  EXPECT_NEAR(TimeOf("\"name\":\"SP1\""), 12.0, kFrame);
  EXPECT_NEAR(TimeOf("\"name\":\"PP\""), 12.0, kFrame);
  EXPECT_FALSE(Active("Loading")) << "the gate shows with its overlay off";
  EXPECT_TRUE(Click("Open_Link"));
  EXPECT_EQ(Store().GetInt("PP"), 0) << "the link never accepts";
  EXPECT_EQ(bl::App::LastOpenedUrl(), "https://bluelight.example/privacy");
  RunUntil(30);
  EXPECT_EQ(bl::Scenes::ActiveName(), "PP") << "the gate waits for the player";

  // From here the delays count from the click, not from the start of the game.
  double t = Now();
  ASSERT_TRUE(Click("Accepted"));
  EXPECT_EQ(Store().GetInt("PP"), 4);
  EXPECT_TRUE(Active("Loading"));
  RunFor(5.5);
  EXPECT_NEAR(TimeOf("\"op\":\"ShowInterstitialAd\"", t), t + 2, 2 * kFrame);
  EXPECT_NEAR(TimeOf("\"name\":\"Main\"", t), t + 5, 2 * kFrame);
}

TEST_F(StartupChainTest, AcceptedGatePassesStraightToMain) {
  Store().SetInt("PP", 4);
  Start();
  RunUntil(17.5);
  // The gate comes up at 12 s, so the same delays apply without a click: 12 + 2 = 14 and 12 + 5 =
  // 17.
  EXPECT_NEAR(TimeOf("\"op\":\"ShowInterstitialAd\""), 14.0, kFrame);
  EXPECT_NEAR(TimeOf("\"name\":\"Main\""), 17.0, kFrame);
}

TEST_F(StartupChainTest, AnyOtherStoredValueShowsTheGateAgain) {
  Store().SetInt("PP", 1);
  Start();
  RunUntil(20);
  EXPECT_EQ(bl::Scenes::ActiveName(), "PP");
}

}  // namespace

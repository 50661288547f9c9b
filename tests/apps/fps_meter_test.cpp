// The --fps report: one line a second of frames, with the simulate/draw split.
#include <gtest/gtest.h>

#include "apps/bluelight/fps_meter.h"
#include "apps/bluelight/options.h"

namespace {

TEST(FpsMeterTest, ReportsEachFullSecondOfFrames) {
  app::FpsMeter meter;
  // 30 frames of 1/30 s after the first, 2 ms simulating and 30 ms drawing each.
  int lines = 0;
  for (int i = 0; i <= 30; ++i) lines += meter.Add(0.002, 0.030, 5.0 + i / 30.0);
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(meter.Line(), "FPS 30.0: 2.00 ms simulate, 30.00 ms draw a frame");
  // The next second starts afresh: half as many, slower frames.
  for (int i = 1; i <= 15; ++i) lines += meter.Add(0.004, 0.060, 6.0 + i / 15.0);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(meter.Line(), "FPS 15.0: 4.00 ms simulate, 60.00 ms draw a frame");
}

TEST(FpsMeterTest, WindowOptionsForTheFrameRateAndAntiAliasing) {
  app::Options o;
  std::string error;
  EXPECT_TRUE(o.antiAliasing) << "on by default";
  EXPECT_FALSE(o.fps);
  ASSERT_TRUE(app::ParseOptions({"--no-aa", "--fps"}, o, error)) << error;
  EXPECT_FALSE(o.antiAliasing);
  EXPECT_TRUE(o.fps);
}

}  // namespace

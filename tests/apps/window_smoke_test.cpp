// Plays the real game in a window under Xvfb (Mesa's software renderer) and
// checks that the screenshots it writes show something.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct Shot {
  bool loaded = false;
  int width = 0, height = 0;
  double nonFlatShare = 0;  // pixels that differ from the top-left one
};

Shot ReadShot(const std::string& path) {
  Shot s;
  int channels = 0;
  unsigned char* px = stbi_load(path.c_str(), &s.width, &s.height, &channels, 3);
  if (!px) return s;
  s.loaded = true;
  size_t n = static_cast<size_t>(s.width) * static_cast<size_t>(s.height), differ = 0;
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c)
      if (std::abs(px[i * 3 + c] - px[c]) > 8) {
        ++differ;
        break;
      }
  stbi_image_free(px);
  s.nonFlatShare = n ? static_cast<double>(differ) / static_cast<double>(n) : 0;
  return s;
}

TEST(WindowSmokeTest, TheGamePlaysInAWindowAndItsScreenshotsShowTheScreens) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs xvfb and xauth)";
  // When to look, and at what: the startup chain's screens as they come.
  struct Case {
    std::string args;
    double at;
    std::string file;
  } cases[] = {
      {"--fresh --until 6", 5, "window_smoke_startup.png"},
  };
  for (const Case& c : cases) {
    std::string png = ::testing::TempDir() + c.file;
    std::remove(png.c_str());
    std::string cmd = "SDL_AUDIODRIVER=dummy xvfb-run -a -s \"-screen 0 1280x720x24\" " + std::string(BL_BINARY_DIR) +
                      "/apps/bluelight/bluelight " + c.args + " --screenshot " + std::to_string(c.at) + ":" + png +
                      " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << cmd;
    ASSERT_EQ(WEXITSTATUS(status), 0) << cmd;
    Shot s = ReadShot(png);
    ASSERT_TRUE(s.loaded) << "no screenshot at " << png;
    EXPECT_EQ(s.width, 1280);
    EXPECT_EQ(s.height, 720);
    EXPECT_GT(s.nonFlatShare, 0.005) << png << " is one flat colour";
  }
}

}  // namespace

// Plays the real game in a window under Xvfb (Mesa's software renderer) and
// checks that the screenshots it writes show something.
#include <gtest/gtest.h>
#include <unistd.h>

#include <iterator>
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct Image {
  bool loaded = false;
  int width = 0, height = 0;
  double nonFlatShare = 0;  // pixels that differ from the top-left one
};

Image ReadImage(const std::string& path) {
  Image s;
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
  // The startup chain reaches the privacy gate at 12 s; accepting it at 13 s
  // brings the interstitial at 15 s (closed by its button once the countdown ends,
  // as a player would)
  // and the main menu at 18 s.
  std::string script = ::testing::TempDir() + "window_smoke_" + std::to_string(getpid()) + ".jsonl";
  std::ofstream(script) << "{\"at\": 13, \"do\": \"click\", \"target\": \"Accepted\"}\n"
                        << "{\"at\": 17.5, \"do\": \"click\", \"target\": \"AdClose\"}\n";
  struct Shot {
    double at;
    std::string scene, file;
  } shots[] = {
      {12.5, "PP", ::testing::TempDir() + "window_smoke_pp_" + std::to_string(getpid()) + ".png"},
      {20, "Main", ::testing::TempDir() + "window_smoke_main_" + std::to_string(getpid()) + ".png"},
  };
  // A display number of its own: "xvfb-run -a" races with the GL tests' server
  // when ctest runs in parallel. The GL driver and D-Bus keep allocations for
  // the whole process; under the sanitizers their leak reports are not the game's.
  std::string display = std::to_string(200 + getpid() % 700);
  std::string cmd = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -n " + display +
                    " -s \"-screen 0 1280x720x24\" " + std::string(BL_BINARY_DIR) +
                    "/apps/bluelight/bluelight --fresh --until 21 --script " + script;
  for (const Shot& s : shots) {
    std::remove(s.file.c_str());
    cmd += " --screenshot " + std::to_string(s.at) + ":" + s.file;
  }
  std::string log = ::testing::TempDir() + "window_smoke_" + std::to_string(getpid()) + ".log";
  int status = std::system((cmd + " >" + log + " 2>&1").c_str());
  std::ifstream logIn(log);
  std::string logText((std::istreambuf_iterator<char>(logIn)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status)) << cmd;
  ASSERT_EQ(WEXITSTATUS(status), 0) << cmd;
  for (const Shot& s : shots) {
    Image image = ReadImage(s.file);
    ASSERT_TRUE(image.loaded) << "no screenshot of " << s.scene << " at " << s.file << "\n" << logText;
    EXPECT_EQ(image.width, 1280);
    EXPECT_EQ(image.height, 720);
    EXPECT_GT(image.nonFlatShare, 0.02) << s.scene << ": " << s.file << " is one flat colour";
  }
}

}  // namespace

// Plays the real game in a window under Xvfb (Mesa's software renderer) and
// checks that the screenshots it writes show the screens.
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

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each run starts in its scene directly (the startup chain is real time and
// covered headless), takes one screenshot and, in the gate, clicks Accept as
// a player would.
struct WindowRunCase {
  const char* scene;
  double shotAt;
  const char* script;      // JSON Lines, may be empty
  const char* traceMust;   // a text the run's trace must hold
};

const WindowRunCase kWindowRuns[] = {
    {"PP", 0.5, "{\"at\": 1, \"do\": \"click\", \"target\": \"Accepted\"}\n",
     "\"ev\":\"click\",\"target\":\"Accepted\",\"path\":\"Canvas/Card/Accepted\",\"reacted\":true"},
    {"Main", 1.0, "", "\"ev\":\"scene\",\"name\":\"Main\""},
};

TEST(WindowSmokeTest, TheGamePlaysInAWindowAndItsScreenshotsShowTheScreens) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs xvfb and xauth)";
  for (const WindowRunCase& run : kWindowRuns) {
    SCOPED_TRACE(run.scene);
    std::string base = ::testing::TempDir() + "window_smoke_" + run.scene + "_" + std::to_string(getpid());
    std::string script = base + ".jsonl", shot = base + ".png", trace = base + ".trace", log = base + ".log";
    std::ofstream(script) << run.script;
    std::remove(shot.c_str());
    // A display number of its own: "xvfb-run -a" races with the GL tests' server
    // when ctest runs in parallel. Another server on the machine may hold the
    // number, so a server that does not start is tried on the next one. The GL
    // driver and D-Bus keep allocations for the whole process; under the
    // sanitizers their leak reports are not the game's.
    std::string cmd, logText;
    int status = -1;
    for (int attempt = 0; attempt < 5; ++attempt) {
      std::string display = std::to_string(200 + (getpid() + attempt * 131) % 700);
      cmd = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -n " + display +
            " -s \"-screen 0 1280x720x24\" " + std::string(BL_BINARY_DIR) + "/apps/bluelight/bluelight" +
            " --fresh --start " + run.scene + " --until " + std::to_string(run.shotAt + 1) + " --script " + script +
            " --trace " + trace + " --screenshot " + std::to_string(run.shotAt) + ":" + shot;
      status = std::system((cmd + " >" + log + " 2>&1").c_str());
      logText = ReadText(log);
      if (logText.find("Xvfb failed to start") == std::string::npos) break;
    }
    ASSERT_TRUE(WIFEXITED(status)) << cmd;
    ASSERT_EQ(WEXITSTATUS(status), 0) << cmd << "\n" << logText;
    EXPECT_NE(ReadText(trace).find(run.traceMust), std::string::npos)
        << "trace " << trace << " lacks " << run.traceMust;
    Image image = ReadImage(shot);
    ASSERT_TRUE(image.loaded) << "no screenshot at " << shot << "\n" << logText;
    EXPECT_EQ(image.width, 1280);
    EXPECT_EQ(image.height, 720);
    EXPECT_GT(image.nonFlatShare, 0.02) << shot << " is one flat colour";
    if (!::testing::Test::HasFailure())
      for (const std::string& f : {script, shot, trace, log}) std::remove(f.c_str());
  }
}

}  // namespace

// Command-line options of bluelight.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  bool fresh = false;
  bool vsync = true;  // window only
  bool antiAliasing = true;  // window only: smoothed polygon edges
  bool fps = false;  // a frame-rate line every second
  bool debug = false;  // debug-only controls in the scenes
  bool debugDraw = false;  // the debug view from the start (F3 in the window)
  bool bot = false;  // the bot plays (the whole game, or the --level given)
  std::string storePath;  // empty: the user's data folder
  std::string scriptPath;
  double until = -1;      // negative: no limit given
  double dt = 1.0 / 60.0;
  std::string tracePath;  // "-" for stdout
  std::string traceActive;
  std::optional<unsigned long long> seed;
  std::map<std::string, std::string> ads;  // --ads key=value,...
  std::string startScene;
  std::string levelMode;  // "chase" or "parking"
  int levelNumber = 0;
  struct Shot {
    double at;
    std::string file;
  };
  std::vector<Shot> screenshots;
};

// Parses argv; on failure returns false with a message naming the option.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
std::string Usage();
// $XDG_DATA_HOME/bluelight/store.db, or ~/.local/share/bluelight/store.db.
std::string DefaultStorePath();
// The store file a run uses: --store, else the default.
std::string StorePath(const Options& options);

}  // namespace app

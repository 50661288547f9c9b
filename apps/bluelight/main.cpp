// bluelight: the game. With --headless it runs without a window, driven by a script.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/bluelight/options.h"
#include "apps/bluelight/runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::Options options;
  std::string error;
  if (!app::ParseOptions(args, options, error) || !app::CheckGameOptions(options, error)) {
    std::fprintf(stderr, "bluelight: %s\n%s", error.c_str(), app::Usage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(app::Usage().c_str(), stdout);
    return 0;
  }
  if (options.headless) return app::RunHeadless(options);
  return app::RunWindow(options);
}

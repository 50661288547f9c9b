#include <cstdio>

#include "apps/bluelight/runner.h"

namespace app {

int RunWindow(const Options& /*options*/) {
  std::fprintf(stderr, "bluelight: this build has no window front end yet; run with --headless\n");
  return 2;
}

}  // namespace app

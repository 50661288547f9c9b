/*
 * Sums frame times until at least a second has passed, then formats the averages and starts again.
 */
#include "apps/bluelight/fps_meter.h"

#include <cstdio>

namespace app {

bool FpsMeter::Add(double simulate, double draw, double now) {
  if (start_ < 0) {
    start_ = now;  // the clock starts as the first frame ends
    return false;
  }
  simulate_ += simulate;
  draw_ += draw;
  ++frames_;
  double span = now - start_;
  // The real span is the divisor, so 30 frames over 1.2 s read as 25.0.
  if (span < 1.0) return false;
  char text[128];
  std::snprintf(text, sizeof text, "FPS %.1f: %.2f ms simulate, %.2f ms draw a frame", frames_ / span,
                simulate_ * 1000 / frames_, draw_ * 1000 / frames_);
  line_ = text;
  start_ = now;
  simulate_ = draw_ = 0;
  frames_ = 0;
  return true;
}

}  // namespace app

// The frame-rate report of --fps: every second of real time, one line with
// the frames of that second and where their time went (simulating the game,
// drawing it), e.g. "FPS 31.0: 2.10 ms simulate, 29.40 ms draw a frame".
#pragma once

#include <string>

namespace app {

class FpsMeter {
 public:
  // One frame: its simulate and draw seconds, and the real time now (seconds).
  // Returns true when a second is full; Line() then says how it went.
  bool Add(double simulate, double draw, double now);
  const std::string& Line() const { return line_; }

 private:
  double start_ = -1, simulate_ = 0, draw_ = 0;
  int frames_ = 0;
  std::string line_;
};

}  // namespace app

// Screen: the size of the window, or the headless resolution.
#pragma once

namespace bl {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  static int Width();
  static int Height();
  static float Aspect() { return static_cast<float>(Width()) / static_cast<float>(Height()); }
  // The window sets this on start and on every resize; non-positive sizes are ignored.
  static void SetSize(int width, int height);
};

}  // namespace bl

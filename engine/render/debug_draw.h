// DebugDraw: what the game's systems see, drawn over the scene.
//
// Lines, rays, spheres, boxes, paths and labels in world space, each kept
// for a number of real seconds (0: this frame only, so a system that draws
// every frame shows a live picture). The view is off by default; F3 in the
// window and --debug-draw switch it on. While it is off every call returns at
// once and keeps nothing, so users call it freely from their frame code.
// What it holds belongs to the runtime's render system: a fresh runtime
// starts with the view off and empty. Without a render system calls do
// nothing. Non-finite points are dropped.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace bl {

class DebugDraw {
 public:
  static bool Enabled();
  // Logs "Debug view on" / "Debug view off" when it changes; off forgets what was drawn.
  static void SetEnabled(bool on);
  static void Toggle() { SetEnabled(!Enabled()); }

  static void Line(Vector3 from, Vector3 to, Color color, float seconds = 0);
  // From `origin` along `direction` (its length is the ray's length).
  static void Ray(Vector3 origin, Vector3 direction, Color color, float seconds = 0);
  // Three great circles round the centre.
  static void Sphere(Vector3 center, float radius, Color color, float seconds = 0);
  // The twelve edges of a box of `size`, turned by `rotation` about its centre.
  static void Box(Vector3 center, Vector3 size, Quaternion rotation, Color color, float seconds = 0);
  // Through the points in order.
  static void Path(const std::vector<Vector3>& points, Color color, float seconds = 0);
  // Text centred on the screen point of `at`, seen through the main camera.
  static void Label(Vector3 at, std::string text, Color color, float seconds = 0);

  // What is held now (tests, the null renderer).
  static size_t LineCount();
  static size_t LabelCount();
};

// The held items, as the render system keeps them.
struct DebugLine {
  Vector3 from, to;
  Color color;
  double until = 0;  // unscaled time after which it goes
};
struct DebugLabel {
  Vector3 at;
  std::string text;
  Color color;
  double until = 0;
};
struct DebugItems {
  bool enabled = false;
  std::vector<DebugLine> lines;
  std::vector<DebugLabel> labels;
  // Drops what has had its time by `now` (after the frame is drawn).
  void Expire(double now);
};

}  // namespace bl

// BlendTree: the clips of one animator state, weighted by one or two
// parameters, so a character walks at any speed and in any direction from a
// handful of clips.
//
// 1D: motions at thresholds on one parameter (a float, an int, or a bool
// read as 0 / 1). The value falls between two neighbouring thresholds and
// the pair blends linearly; past either end the end motion takes it all.
//
// 2D: motions at points of a plane, x and y being two parameters such as
// (Strafe, Forward); at most one of them sits at the origin (the centre,
// usually standing). For an input p:
//   1. at the origin the centre takes it all (without a centre the motions
//      share evenly);
//   2. the two motions whose directions are the nearest either side of p's
//      direction, with the origin, make a triangle; p's barycentric
//      coordinates in it are the three weights;
//   3. p beyond the pair's outer edge drops the centre and the pair keeps
//      its proportions (renormalised);
//   4. where the pair is 180 degrees or more apart (nothing on that side, a
//      soldier that never walks backwards) only the nearer one blends with
//      the centre, by p's projection onto it;
//   5. without a centre its share goes to the pair.
// So the eight compass points of a locomotion set each play one clip at
// full input, and between two of them the pair crossfades by angle.
//
// The animator plays every motion at the same normalised time; the tree
// lasts the weighted mean of the clip lengths, and only the heaviest motion
// raises its clip's events (two walk clips never double a footstep).
#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"

namespace bl {

struct BlendMotion {
  std::string clip;
  float threshold = 0;  // 1D
  Vector2 position{};   // 2D
  int clipIndex = -1;   // resolved by the controller
};

struct BlendTree {
  enum class Kind { None, Blend1D, Blend2D };
  Kind kind = Kind::None;
  std::string parameterX;  // the 1D parameter, or the plane's x
  std::string parameterY;  // 2D only
  // How fast the tree follows its parameters, units per second; 0: at
  // once. Smooths parameters that jump, such as a bool.
  float followRate = 0;
  std::vector<BlendMotion> motions;
  int parameterXIndex = -1, parameterYIndex = -1;  // resolved by the controller

  bool IsTree() const { return kind != Kind::None; }
  // Checks the layout and orders the motions; returns what is wrong, or "".
  std::string Prepare();
  // Weight of each motion (in declared order, summing to 1) at `at`; for
  // 1D only at.x counts. Call after Prepare.
  void Weights(Vector2 at, float* weights) const;

 private:
  std::vector<int> order_;     // by threshold (1D) or by angle (2D), centre left out
  std::vector<float> angles_;  // 2D: direction of each ordered motion, radians
  int centre_ = -1;
};

}  // namespace bl

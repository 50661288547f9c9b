// WaypointLine: a path through waypoint positions, measured in metres along it.
//
// Corners are rounded: within `cornerRadius` of a waypoint (never more than
// half of either neighbouring leg) the line is a quadratic curve from the
// incoming leg to the outgoing one, so a car following it turns smoothly
// instead of snapping at the waypoint. A closed line also joins the last
// waypoint back to the first and rounds that corner too; an open line starts
// at the first waypoint and ends at the last.
#pragma once

#include <vector>

#include "engine/math/math.h"

namespace bl {

class WaypointLine {
 public:
  // Repeated points (legs shorter than 1 cm) are dropped.
  void Set(const std::vector<Vector3>& points, bool closed, float cornerRadius);
  bool Closed() const { return closed_; }
  // Fewer than two distinct points: nothing to follow.
  bool Valid() const { return points_.size() >= 2; }
  int PointCount() const { return static_cast<int>(points_.size()); }
  float Length() const { return length_; }
  // Distance along the line at which waypoint i is passed (corner centre).
  float DistanceOf(int i) const;
  // A closed line wraps the distance; an open one clamps it to 0..Length().
  float Wrap(float distance) const;
  Vector3 PointAt(float distance) const;
  // Unit direction of travel at that distance.
  Vector3 DirectionAt(float distance) const;

 private:
  // Leg index holding `d` (already wrapped).
  int LegAt(float d) const;
  Vector3 Eval(float d, Vector3* direction) const;

  std::vector<Vector3> points_;
  std::vector<float> start_;   // distance at the start of leg i (leg i: point i -> i+1)
  std::vector<float> radius_;  // rounding at each point
  bool closed_ = false;
  float length_ = 0;
};

}  // namespace bl

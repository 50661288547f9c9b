/*
 * Turns a list of points into a line that can be asked for a position and direction at any
 * distance. Set does the preparation: it filters the points, sums the leg lengths and fixes a
 * radius for each corner. PointAt and DirectionAt then go through Eval, which wraps the distance,
 * finds the leg and either follows it straight or bends round a corner.
 */
#include "platform/waypoints/polyline.h"

#include <algorithm>
#include <cmath>

namespace bl {

void WaypointLine::Set(const std::vector<Vector3>& points, bool closed, float cornerRadius) {
  points_.clear();
  for (const Vector3& p : points)
    if (p.IsFinite() && (points_.empty() || Vector3::Distance(points_.back(), p) >= 0.01f)) points_.push_back(p);
  // A list that ends where it began would otherwise give a closing leg of almost no length.
  if (closed && points_.size() > 2 && Vector3::Distance(points_.back(), points_.front()) < 0.01f) points_.pop_back();
  // Two points cannot enclose anything, so such a line stays open even when closed is asked for.
  closed_ = closed && points_.size() > 2;
  const int n = PointCount();
  const int legs = n < 2 ? 0 : (closed_ ? n : n - 1);
  start_.assign(legs + 1, 0.0f);
  for (int i = 0; i < legs; ++i)
    start_[i + 1] = start_[i] + Vector3::Distance(points_[i], points_[(i + 1) % n]);
  length_ = legs > 0 ? start_[legs] : 0.0f;
  radius_.assign(n, 0.0f);
  const float r = std::max(0.0f, cornerRadius);
  for (int i = 0; i < n; ++i) {
    bool hasIn = closed_ || i > 0, hasOut = closed_ || i < n - 1;
    if (!hasIn || !hasOut) continue;
    int in = (i - 1 + legs) % legs, out = i % legs;
    float lin = start_[in + 1] - start_[in], lout = start_[out + 1] - start_[out];
    // Half a leg is the limit so that the curves at its two ends never overlap. Legs of 6 and 20 m
    // with a radius of 4 give 3.
    radius_[i] = std::min({r, 0.5f * lin, 0.5f * lout});
  }
}

float WaypointLine::DistanceOf(int i) const {
  if (!Valid()) return 0.0f;
  i = std::clamp(i, 0, PointCount() - 1);
  return start_[std::min<int>(i, static_cast<int>(start_.size()) - 1)];
}

float WaypointLine::Wrap(float d) const {
  if (!Valid()) return 0.0f;
  if (!std::isfinite(d)) return 0.0f;
  if (closed_) return Mathf::Repeat(d, length_);
  return std::clamp(d, 0.0f, length_);
}

int WaypointLine::LegAt(float d) const {
  int legs = static_cast<int>(start_.size()) - 1;
  // With starts 0, 10, 25, a distance of 10 gives leg 1. The full length 25 would give 2, which
  // the clamp brings back to leg 1.
  auto it = std::upper_bound(start_.begin(), start_.end(), d);
  int leg = static_cast<int>(it - start_.begin()) - 1;
  return std::clamp(leg, 0, legs - 1);
}

Vector3 WaypointLine::Eval(float d, Vector3* direction) const {
  const int n = PointCount();
  const int legs = static_cast<int>(start_.size()) - 1;
  d = Wrap(d);
  int leg = LegAt(d);
  int a = leg, b = (leg + 1) % n;
  float legLen = start_[leg + 1] - start_[leg];
  Vector3 dir = (points_[b] - points_[a]) / legLen;
  float into = d - start_[leg];
  // Near the leg's start: inside the corner at point a; near its end: at point b.
  int corner = -1;
  float cornerOffset = 0;  // signed distance from the corner point along the line
  if (into < radius_[a]) {
    corner = a;
    cornerOffset = into;
  } else if (legLen - into < radius_[b]) {
    corner = b;
    cornerOffset = into - legLen;
  }
  if (corner < 0) {
    if (direction) *direction = dir;
    return points_[a] + dir * into;
  }
  int inLeg = (corner - 1 + legs) % legs, outLeg = corner % legs;
  Vector3 c = points_[corner];
  Vector3 dirIn = (c - points_[inLeg]).Normalized();
  Vector3 dirOut = (points_[(outLeg + 1) % n] - c).Normalized();
  float r = radius_[corner];
  Vector3 p0 = c - dirIn * r, p2 = c + dirOut * r;
  // With r = 4, t is 0 at 4 m before the corner, 0.5 level with it and 1 at 4 m after, so the two
  // legs' halves join at t = 0.5. A corner of radius 0 never gets here, so the division holds.
  float t = Mathf::Clamp01((cornerOffset + r) / (2.0f * r));
  float u = 1.0f - t;
  if (direction) {
    // Where the line doubles straight back the tangent vanishes at t = 0.5, and the leg's own
    // direction is used.
    Vector3 tangent = (c - p0) * (2.0f * u) + (p2 - c) * (2.0f * t);
    *direction = tangent.SqrMagnitude() > 1e-12f ? tangent.Normalized() : dir;
  }
  return p0 * (u * u) + c * (2.0f * u * t) + p2 * (t * t);
}

Vector3 WaypointLine::PointAt(float d) const {
  if (!Valid()) return points_.empty() ? Vector3{} : points_.front();
  return Eval(d, nullptr);
}

Vector3 WaypointLine::DirectionAt(float d) const {
  if (!Valid()) return Vector3::Forward();
  Vector3 dir;
  Eval(d, &dir);
  return dir;
}

}  // namespace bl

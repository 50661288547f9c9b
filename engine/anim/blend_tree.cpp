/*
 * Turns a parameter value into one weight per motion. Prepare reports unusable 2D layouts and
 * leaves the motions sorted in order_, their directions in angles_ and the motion at the origin in
 * centre_. Weights only reads that state, so it needs an earlier Prepare that returned an empty
 * string and motions left unchanged since. It writes its results in declared order, not in sorted
 * order.
 */
#include "engine/anim/blend_tree.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bl {

namespace {
constexpr float kTwoPi = 2 * kPi;
constexpr float kOrigin = 1e-4f;  // closer to the origin than this is the origin

std::string Point(Vector2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%g, %g)", p.x, p.y);
  return buf;
}

// Angle from a to b going counter-clockwise, in [0, 2 pi).
float Ccw(float a, float b) {
  // fmod keeps the sign of b - a, so a negative result gets one more turn: from 3 to -3 is -6,
  // which becomes about 0.28.
  float d = std::fmod(b - a, kTwoPi);
  return d < 0 ? d + kTwoPi : d;
}
}  // namespace

std::string BlendTree::Prepare() {
  order_.clear();
  angles_.clear();
  centre_ = -1;
  if (motions.empty()) return "the blend tree has no motions";
  const int n = static_cast<int>(motions.size());
  if (kind == Kind::Blend1D) {
    for (int i = 0; i < n; ++i) order_.push_back(i);
    std::stable_sort(order_.begin(), order_.end(),
                     [this](int a, int b) { return motions[a].threshold < motions[b].threshold; });
    return {};
  }
  for (int i = 0; i < n; ++i) {
    const Vector2 p = motions[i].position;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "motion '" + motions[i].clip + "' has no position";
    for (int j = 0; j < i; ++j)
      if (Vector2::Distance(p, motions[j].position) < kOrigin)
        return "motions '" + motions[j].clip + "' and '" + motions[i].clip + "' are both at " + Point(p);
    if (p.Magnitude() < kOrigin) {
      centre_ = i;
      continue;
    }
    order_.push_back(i);
  }
  auto angle = [this](int i) { return std::atan2(motions[i].position.y, motions[i].position.x); };
  std::sort(order_.begin(), order_.end(), [&](int a, int b) { return angle(a) < angle(b); });
  for (int i : order_) angles_.push_back(angle(i));
  // Two motions on nearly the same ray would bring det in Weights close to zero.
  for (size_t k = 1; k < angles_.size(); ++k)
    if (angles_[k] - angles_[k - 1] < 1e-4f)
      return "motions '" + motions[order_[k - 1]].clip + "' and '" + motions[order_[k]].clip +
             "' point the same way";
  return {};
}

void BlendTree::Weights(Vector2 at, float* w) const {
  const size_t n = motions.size();
  std::fill(w, w + n, 0.0f);
  if (n == 0) return;

  if (kind != Kind::Blend2D) {
    if (order_.empty()) return;
    const float v = at.x;
    if (!(v > motions[order_.front()].threshold)) {  // also NaN
      w[order_.front()] = 1;
      return;
    }
    if (v >= motions[order_.back()].threshold) {
      w[order_.back()] = 1;
      return;
    }
    // v is strictly below the last threshold here, so the scan stops in bounds. It steps past
    // equal thresholds, which keeps hi above lo. With thresholds 0, 2 and 6, v = 3 gives t = 0.25
    // and weights 0.75 and 0.25.
    size_t i = 0;
    while (motions[order_[i + 1]].threshold <= v) ++i;
    const float lo = motions[order_[i]].threshold, hi = motions[order_[i + 1]].threshold;
    const float t = (v - lo) / (hi - lo);
    w[order_[i]] = 1 - t;
    w[order_[i + 1]] = t;
    return;
  }

  // 1. The origin.
  if (!(at.Magnitude() >= kOrigin) || order_.empty()) {
    if (centre_ >= 0) {
      w[centre_] = 1;
    } else {
      std::fill(w, w + n, 1.0f / static_cast<float>(n));
    }
    return;
  }
  // 2. The pair either side of p's direction.
  const float theta = std::atan2(at.y, at.x);
  const size_t dirs = order_.size();
  size_t k = dirs - 1;  // below the smallest angle: wraps to the largest
  for (size_t i = 0; i < dirs; ++i)
    if (angles_[i] <= theta) k = i;
  const size_t j = (k + 1) % dirs;
  const int a = order_[k], b = order_[j];
  // A lone direction is its own neighbour and Ccw would return 0; a full turn sends it to the
  // wide-gap case.
  const float gap = dirs == 1 ? kTwoPi : Ccw(angles_[k], angles_[j]);
  if (gap < kPi - 1e-4f) {
    const Vector2 A = motions[a].position, B = motions[b].position;
    const float det = A.x * B.y - A.y * B.x;  // > 0: B lies counter-clockwise of A, less than half a turn
    // Solves at = u * A + v * B by Cramer's rule; max absorbs rounding at the edges. With A = (1,
    // 0) and B = (0, 1), the point (0.5, 0.25) leaves c = 0.25, while (1, 1) gives c = -1 and ends
    // as 0.5 each.
    float u = std::max(0.0f, (at.x * B.y - at.y * B.x) / det);
    float v = std::max(0.0f, (A.x * at.y - A.y * at.x) / det);
    float c = 1 - u - v;
    // 3. and 5. Beyond the edge, or no centre: the pair alone.
    if (c < 0 || centre_ < 0) {
      const float s = u + v;
      u /= s;
      v /= s;
      c = 0;
    }
    w[a] += u;
    w[b] += v;
    if (centre_ >= 0) w[centre_] += c;
    return;
  }
  // 4. A wide gap: the nearer side and the centre.
  const int near = Ccw(angles_[k], theta) <= Ccw(theta, angles_[j]) ? a : b;
  const Vector2 P = motions[near].position;
  // An input a quarter turn or more away from P clamps to 0 and leaves all to the centre; P = (0,
  // 2) with at = (1, 1) gives 0.5.
  const float s = Mathf::Clamp01(Vector2::Dot(at, P) / P.SqrMagnitude());
  if (centre_ < 0) {
    w[near] = 1;
    return;
  }
  w[near] = s;
  w[centre_] = 1 - s;
}

}  // namespace bl

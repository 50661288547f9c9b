/*
 * Flattens positions onto the ground and turns them into steering angles, target speeds and key
 * decisions. A caller projects its position onto a route with Nearest, then hands that place to
 * PointAhead and DistanceToBend, which index the same route with it. Only KeyPulse keeps state
 * between calls.
 */
#include "apps/bluelight/bot/bot_driver.h"

#include <algorithm>
#include <cmath>

namespace bot {

namespace {

bl::Vector3 Flat(bl::Vector3 v) { return {v.x, 0, v.z}; }

int Segments(const Route& r) {
  int n = static_cast<int>(r.points.size());
  return r.closed ? n : n - 1;
}

bl::Vector3 Start(const Route& r, int s) { return Flat(r.points[static_cast<size_t>(s) % r.points.size()]); }
bl::Vector3 End(const Route& r, int s) { return Flat(r.points[static_cast<size_t>(s + 1) % r.points.size()]); }
float Length(const Route& r, int s) { return (End(r, s) - Start(r, s)).Magnitude(); }

}  // namespace

bool KeyPulse::Next(float amount) {
  debt_ += std::clamp(amount, 0.0f, 1.0f);
  if (debt_ < 0.5f) return false;
  // The debt stays between -0.5 and 0.5. A steady 0.3 runs 0.3, then 0.6 (held, leaving -0.4),
  // -0.1, 0.2, so presses spread evenly.
  debt_ -= 1;
  return true;
}

RoutePlace Nearest(const Route& r, bl::Vector3 at) {
  RoutePlace best;
  float bestDist = 1e30f;
  at = Flat(at);
  for (int s = 0; s < Segments(r); ++s) {
    bl::Vector3 a = Start(r, s), d = End(r, s) - a;
    float len = d.Magnitude();
    float t = len > 1e-4f ? std::clamp(bl::Vector3::Dot(at - a, d) / (len * len), 0.0f, 1.0f) : 0.0f;
    float dist = (a + d * t - at).Magnitude();
    if (dist < bestDist) {
      bestDist = dist;
      best = {s, t * len};
    }
  }
  return best;
}

bl::Vector3 PointAhead(const Route& r, RoutePlace from, float ahead) {
  int n = Segments(r);
  if (n <= 0) return r.points.empty() ? bl::Vector3{} : Flat(r.points[0]);
  int s = from.segment;
  float along = from.along + ahead;
  // The cap ends the walk on a ring whose points all coincide, where no segment would ever use up
  // the distance.
  for (int guard = 0; guard < 4 * n; ++guard) {
    float len = Length(r, s);
    if (along <= len) break;
    if (!r.closed && s == n - 1) return End(r, s);
    along -= len;
    s = (s + 1) % n;
  }
  float len = Length(r, s);
  bl::Vector3 a = Start(r, s);
  return len > 1e-4f ? a + (End(r, s) - a) * (std::min(along, len) / len) : a;
}

float DistanceToBend(const Route& r, RoutePlace from, float degrees, float horizon) {
  int n = Segments(r);
  float dist = Length(r, from.segment) - from.along;
  // At most one lap, so a ring without a sharp enough corner falls through to the large number.
  for (int k = 0, s = from.segment; k < n && dist < horizon; ++k) {
    int next = s + 1;
    if (!r.closed && next >= n) return dist;  // the route ends here
    next %= n;
    bl::Vector3 a = End(r, s) - Start(r, s), b = End(r, next) - Start(r, next);
    if (bl::Vector3::Angle(a, b) > degrees) return dist;
    dist += Length(r, next);
    s = next;
  }
  return 1e6f;
}

float AngleTo(bl::Vector3 from, bl::Vector3 facing, bl::Vector3 target) {
  bl::Vector3 f = Flat(facing), d = Flat(target - from);
  if (f.Magnitude() < 1e-5f || d.Magnitude() < 1e-5f) return 0;
  // A quarter turn clockwise seen from above: facing (0, 0, 1) gives right (1, 0, 0).
  bl::Vector3 right{f.z, 0, -f.x};
  return std::atan2(bl::Vector3::Dot(d, right), bl::Vector3::Dot(d, f)) * bl::kRad2Deg;
}

float SpeedBefore(float distance, float cornerSpeed, float braking) {
  // From v² = u² + 2as: corner speed 8, braking 4 and 10 m left give sqrt(64 + 80) = 12.
  return std::sqrt(cornerSpeed * cornerSpeed + 2 * braking * std::max(0.0f, distance));
}

}  // namespace bot

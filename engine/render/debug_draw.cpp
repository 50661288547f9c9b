/*
 * Drawing calls break their shapes into line segments, or store a label, in the DebugItems held by
 * the RenderSystem, each with the time it runs out. While the view is off or there is no
 * RenderSystem, Items returns null and the calls do nothing. Expire later removes what has run
 * out.
 */
#include "engine/render/debug_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace bl {

namespace {

// The live items when the view is on, else null.
DebugItems* Items() {
  RenderSystem* r = Runtime::Get<RenderSystem>();
  return r && r->debug.enabled ? &r->debug : nullptr;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Unscaled time lets items run out even while the game's time scale is zero. Negative, infinite or
// NaN durations count as 0.
double ExpiresAt(float seconds) {
  return Runtime::Current().time.unscaledTime + (std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f);
}

void Add(DebugItems& d, Vector3 a, Vector3 b, Color c, double until) {
  // One non-finite end drops the whole segment, so bad positions never reach the list.
  if (Finite(a) && Finite(b)) d.lines.push_back({a, b, c, until});
}

}  // namespace

void DebugItems::Expire(double now) {
  // An item given 0 seconds goes at the first call whose time is not earlier than when it was
  // added.
  std::erase_if(lines, [now](const DebugLine& l) { return l.until <= now; });
  std::erase_if(labels, [now](const DebugLabel& l) { return l.until <= now; });
}

bool DebugDraw::Enabled() { return Items() != nullptr; }

void DebugDraw::SetEnabled(bool on) {
  RenderSystem* r = Runtime::Get<RenderSystem>();
  if (!r || r->debug.enabled == on) return;
  r->debug.enabled = on;
  // Cleared so that old items do not reappear when the view is turned on again.
  if (!on) {
    r->debug.lines.clear();
    r->debug.labels.clear();
  }
  Log::Info(on ? "Debug view on" : "Debug view off");
}

void DebugDraw::Line(Vector3 from, Vector3 to, Color color, float seconds) {
  if (DebugItems* d = Items()) Add(*d, from, to, color, ExpiresAt(seconds));
}

void DebugDraw::Ray(Vector3 origin, Vector3 direction, Color color, float seconds) {
  Line(origin, origin + direction, color, seconds);
}

void DebugDraw::Sphere(Vector3 center, float radius, Color color, float seconds) {
  DebugItems* d = Items();
  if (!d || !std::isfinite(radius)) return;
  constexpr int kSegments = 24;
  double until = ExpiresAt(seconds);
  float r = std::fabs(radius);
  for (int axis = 0; axis < 3; ++axis)
    for (int i = 0; i < kSegments; ++i) {
      // Points are 15 degrees apart and at(24) comes back round to the start, closing each of the
      // three rings.
      auto at = [&](int k) {
        float a = static_cast<float>(k) * 2.0f * kPi / kSegments, c = std::cos(a) * r, s = std::sin(a) * r;
        return center + (axis == 0 ? Vector3{0, c, s} : axis == 1 ? Vector3{c, 0, s} : Vector3{c, s, 0});
      };
      Add(*d, at(i), at(i + 1), color, until);
    }
}

void DebugDraw::Box(Vector3 center, Vector3 size, Quaternion rotation, Color color, float seconds) {
  DebugItems* d = Items();
  if (!d) return;
  double until = ExpiresAt(seconds);
  Vector3 h = size * 0.5f;
  auto corner = [&](int i) {
    // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is +x, -y, +z. Joining only
    // from the corner with the bit clear draws each of the 12 edges once.
    return center + rotation * Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  };
  // Corners differing in one bit share an edge.
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if (!(i & bit)) Add(*d, corner(i), corner(i | bit), color, until);
}

void DebugDraw::Path(const std::vector<Vector3>& points, Color color, float seconds) {
  DebugItems* d = Items();
  if (!d) return;
  double until = ExpiresAt(seconds);
  // Starting at 1 means an empty or single-point path draws nothing; a non-finite point leaves a
  // gap on both sides of it.
  for (size_t i = 1; i < points.size(); ++i) Add(*d, points[i - 1], points[i], color, until);
}

void DebugDraw::Label(Vector3 at, std::string text, Color color, float seconds) {
  DebugItems* d = Items();
  if (!d || !Finite(at) || text.empty()) return;
  d->labels.push_back({at, std::move(text), color, ExpiresAt(seconds)});
}

size_t DebugDraw::LineCount() {
  RenderSystem* r = Runtime::Get<RenderSystem>();
  return r ? r->debug.lines.size() : 0;
}

size_t DebugDraw::LabelCount() {
  RenderSystem* r = Runtime::Get<RenderSystem>();
  return r ? r->debug.labels.size() : 0;
}

}  // namespace bl

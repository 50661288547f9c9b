#include "engine/render/gl/frame.h"

#include <algorithm>
#include <cmath>

namespace bl::gl {

namespace {

uint8_t Byte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

UiVertex MakeVertex(Vector2 p, Vector2 uv, Color c) {
  return {p.x, p.y, uv.x, uv.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

}  // namespace

UiCommand& UiBatch::CommandFor(unsigned texture) {
  if (commands.empty() || commands.back().texture != texture || commands.back().clip != clip_ ||
      (clip_ && !(commands.back().clipRect == clipRect_))) {
    UiCommand c;
    c.texture = texture;
    c.firstIndex = static_cast<uint32_t>(indices.size());
    c.clip = clip_;
    c.clipRect = clipRect_;
    commands.push_back(c);
  }
  return commands.back();
}

void UiBatch::SetClip(bool clip, Rect rect) {
  clip_ = clip;
  clipRect_ = rect;
}

void UiBatch::AddQuad(Rect s, Rect uv, Color color, unsigned texture) {
  const Vector2 corners[4] = {{s.x, s.y}, {s.x + s.width, s.y}, {s.x + s.width, s.y + s.height}, {s.x, s.y + s.height}};
  const Vector2 uvs[4] = {{uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y},
                          {uv.x, uv.y}};
  AddQuad(corners, uvs, color, texture);
}

void UiBatch::AddQuad(const Vector2 corners[4], const Vector2 uvs[4], Color color, unsigned texture) {
  if (color.a <= 0) return;
  UiCommand& cmd = CommandFor(texture);
  uint32_t base = static_cast<uint32_t>(vertices.size());
  for (int i = 0; i < 4; ++i) vertices.push_back(MakeVertex(corners[i], uvs[i], color));
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  cmd.indexCount += 6;
}

void UiBatch::AddRadial(Rect s, Rect uv, Color color, unsigned texture, float amount, float startDegrees,
                        bool clockwise) {
  amount = Mathf::Clamp01(amount);
  if (amount <= 0 || color.a <= 0 || s.width <= 0 || s.height <= 0) return;
  if (amount >= 1) {
    AddQuad(s, uv, color, texture);
    return;
  }
  const float hw = s.width * 0.5f, hh = s.height * 0.5f;
  const Vector2 c = s.Center();
  const float sweep = amount * 360.0f;
  // Angles along the sweep (0 at the start): both ends and the corners passed.
  float steps[6];
  int n = 0;
  steps[n++] = 0;
  const Vector2 cornerOffsets[4] = {{hw, hh}, {hw, -hh}, {-hw, -hh}, {-hw, hh}};
  for (const Vector2& k : cornerOffsets) {
    float a = std::atan2(k.x, k.y) * kRad2Deg;
    float along = Mathf::Repeat(clockwise ? a - startDegrees : startDegrees - a, 360.0f);
    if (along > 0 && along < sweep) steps[n++] = along;
  }
  steps[n++] = sweep;
  for (int i = 1; i < n; ++i)  // at most six values: insertion sort
    for (int k = i; k > 0 && steps[k - 1] > steps[k]; --k) std::swap(steps[k - 1], steps[k]);
  auto toUv = [&](Vector2 p) {
    float fx = (p.x - s.x) / s.width, fy = (p.y - s.y) / s.height;
    return Vector2{uv.x + fx * uv.width, uv.y + (1 - fy) * uv.height};
  };
  auto edgePoint = [&](float along) {
    float a = (clockwise ? startDegrees + along : startDegrees - along) * kDeg2Rad;
    Vector2 d{std::sin(a), std::cos(a)};
    float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
  };
  UiCommand& cmd = CommandFor(texture);
  uint32_t centre = static_cast<uint32_t>(vertices.size());
  vertices.push_back(MakeVertex(c, toUv(c), color));
  for (int i = 0; i < n; ++i) {
    Vector2 p = edgePoint(steps[i]);
    vertices.push_back(MakeVertex(p, toUv(p), color));
  }
  for (int i = 0; i + 1 < n; ++i) {
    indices.insert(indices.end(), {centre, centre + 1 + static_cast<uint32_t>(i), centre + 2 + static_cast<uint32_t>(i)});
    cmd.indexCount += 3;
  }
}

}  // namespace bl::gl

/*
 * Collects UI shapes as vertices, indices and commands, where a command is a run of indices drawn
 * with one texture and clip state. Shapes are appended in call order, and CommandFor extends the
 * last command or starts another when that state changes. SetClip affects only the shapes added
 * after it.
 */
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
  // Only the last command is considered, since joining an earlier one would change the drawing
  // order. The clip rectangles matter only while clipping is on.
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
  // Screen y goes up and v goes down, so the bottom corners take uv.y + uv.height.
  const Vector2 uvs[4] = {{uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y},
                          {uv.x, uv.y}};
  AddQuad(corners, uvs, color, texture);
}

void UiBatch::AddQuad(const Vector2 corners[4], const Vector2 uvs[4], Color color, unsigned texture) {
  if (color.a <= 0) return;
  // Must come before the indices are added: a new command records the current index count as its
  // start. The reference holds only until the next command is added.
  UiCommand& cmd = CommandFor(texture);
  uint32_t base = static_cast<uint32_t>(vertices.size());
  for (int i = 0; i < 4; ++i) vertices.push_back(MakeVertex(corners[i], uvs[i], color));
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  cmd.indexCount += 6;
}

void UiBatch::AddRadial(Rect s, Rect uv, Color color, unsigned texture, float amount, float startDegrees,
                        bool clockwise) {
  const Vector2 corners[4] = {{s.x, s.y}, {s.x + s.width, s.y}, {s.x + s.width, s.y + s.height}, {s.x, s.y + s.height}};
  AddRadial(corners, uv, color, texture, amount, startDegrees, clockwise);
}

void UiBatch::AddRadial(const Vector2 corners[4], Rect uv, Color color, unsigned texture, float amount,
                        float startDegrees, bool clockwise) {
  amount = Mathf::Clamp01(amount);
  if (amount <= 0 || color.a <= 0) return;
  if (amount >= 1) {
    const Vector2 uvs[4] = {{uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y},
                            {uv.x, uv.y}};
    AddQuad(corners, uvs, color, texture);
    return;
  }
  // The pie is a fan from the centre to points on the square's edge. A quarter clockwise from 0
  // sweeps 90 degrees and passes the corner at 45, so the steps are 0, 45 and 90, giving two
  // triangles.
  const float sweep = amount * 360.0f;
  // Angles along the sweep (0 at the start): both ends and the corners passed.
  float steps[6];
  int n = 0;
  steps[n++] = 0;
  // Corners inside the sweep need their own points, or the fan would cut straight across them.
  const Vector2 cornerOffsets[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  for (const Vector2& k : cornerOffsets) {
    float a = std::atan2(k.x, k.y) * kRad2Deg;
    float along = Mathf::Repeat(clockwise ? a - startDegrees : startDegrees - a, 360.0f);
    if (along > 0 && along < sweep) steps[n++] = along;
  }
  steps[n++] = sweep;
  for (int i = 1; i < n; ++i)  // at most six values: insertion sort
    for (int k = i; k > 0 && steps[k - 1] > steps[k]; --k) std::swap(steps[k - 1], steps[k]);
  // Points of the unit square (0..1 each way, y up) to the corners and the image.
  auto place = [&](Vector2 p) {
    // Blends between the four corners, so the pie follows a turned or skewed quad.
    Vector2 bottom = corners[0] + (corners[1] - corners[0]) * p.x;
    Vector2 top = corners[3] + (corners[2] - corners[3]) * p.x;
    return MakeVertex(bottom + (top - bottom) * p.y, {uv.x + p.x * uv.width, uv.y + (1 - p.y) * uv.height}, color);
  };
  auto edgePoint = [&](float along) {
    float a = (clockwise ? startDegrees + along : startDegrees - along) * kDeg2Rad;
    Vector2 d{std::sin(a), std::cos(a)};
    // Stretches the direction until its longer part is 1, which puts it on the edge: at 45 degrees
    // (0.707, 0.707) becomes (1, 1), the top-right corner.
    float t = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
    return Vector2{0.5f + d.x * t * 0.5f, 0.5f + d.y * t * 0.5f};
  };
  UiCommand& cmd = CommandFor(texture);
  uint32_t centre = static_cast<uint32_t>(vertices.size());
  vertices.push_back(place({0.5f, 0.5f}));
  for (int i = 0; i < n; ++i) vertices.push_back(place(edgePoint(steps[i])));
  for (int i = 0; i + 1 < n; ++i) {
    indices.insert(indices.end(), {centre, centre + 1 + static_cast<uint32_t>(i), centre + 2 + static_cast<uint32_t>(i)});
    cmd.indexCount += 3;
  }
}

}  // namespace bl::gl

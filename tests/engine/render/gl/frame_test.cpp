/*
 * Fills UiBatch objects without a GL context and checks the geometry they hold: indices taken
 * three at a time name the vertices of a triangle, and commands cut the index list into draws.
 * Radial fills are judged by area and by a covered point, so they may be split into triangles in
 * any way, while the quad test also fixes the vertex order.
 */
#include "engine/render/gl/frame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using bl::Rect;
using bl::gl::UiBatch;

// Winding does not matter, but overlapping triangles count twice and would push the sum over the
// expected share.
float Area(const UiBatch& b) {
  float area = 0;
  for (size_t i = 0; i < b.indices.size(); i += 3) {
    const auto &p = b.vertices[b.indices[i]], &q = b.vertices[b.indices[i + 1]], &r = b.vertices[b.indices[i + 2]];
    area += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return area;
}

TEST(UiBatchTest, RadialFillCoversItsShareOfTheRect) {
  struct Case {
    float amount, start;
    bool clockwise;
    float share;
    float probeX, probeY;  // a point that must be covered
  } cases[] = {
      {0.25f, 0, true, 0.25f, 25, 25},      // from 12 o'clock to 3: the top-right quarter
      {0.25f, 0, false, 0.25f, -25, 25},    // the other way: top-left
      {0.5f, 90, true, 0.5f, 10, -40},      // from 3 o'clock clockwise: the bottom half
      {0.125f, 0, true, 0.125f, 10, 45},    // up to the corner
      {0.625f, 180, true, 0.625f, -40, 0},  // round to the top-right corner
      {1.0f, 0, true, 1.0f, -45, -45},
  };
  for (const Case& c : cases) {
    UiBatch b;
    // A 100 x 100 rect centred on the origin.
    b.AddRadial({-50, -50, 100, 100}, {0, 0, 1, 1}, bl::Color::White(), 0, c.amount, c.start, c.clockwise);
    // An eighth from 12 o'clock is the triangle from the centre to the top middle and the corner:
    // 50 * 50 / 2 = 1250.
    EXPECT_NEAR(Area(b), 10000 * c.share, 1.0f) << c.amount << " from " << c.start;
    // Area alone would also accept the right share in the wrong place.
    bool covered = false;
    const float px = c.probeX, py = c.probeY;
    for (size_t i = 0; i < b.indices.size(); i += 3) {
      const auto &p = b.vertices[b.indices[i]], &q = b.vertices[b.indices[i + 1]], &r = b.vertices[b.indices[i + 2]];
      auto side = [&](const bl::gl::UiVertex& a, const bl::gl::UiVertex& d) {
        return (d.x - a.x) * (py - a.y) - (d.y - a.y) * (px - a.x);
      };
      float s1 = side(p, q), s2 = side(q, r), s3 = side(r, p);
      // Inside means on the same side of all three edges, for either winding; zero counts, so a
      // point on a shared edge is covered.
      covered = covered || (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    }
    EXPECT_TRUE(covered) << c.amount << " from " << c.start;
  }
  UiBatch empty;
  empty.AddRadial({0, 0, 10, 10}, {0, 0, 1, 1}, bl::Color::White(), 0, 0, 0, true);
  EXPECT_TRUE(empty.indices.empty());
}

TEST(UiBatchTest, QuadsShareADrawUntilTextureOrClipChanges) {
  UiBatch b;
  b.AddQuad(Rect{0, 0, 10, 10}, {0, 0, 1, 1}, bl::Color::White(), 7);
  b.AddQuad(Rect{10, 0, 10, 10}, {0, 0, 1, 1}, bl::Color::White(), 7);
  b.AddQuad(Rect{20, 0, 10, 10}, {0, 0, 1, 1}, bl::Color::White(), 8);
  b.SetClip(true, {0, 0, 15, 15});
  b.AddQuad(Rect{30, 0, 10, 10}, {0, 0, 1, 1}, bl::Color::White(), 8);
  b.AddQuad(Rect{40, 0, 10, 10}, {0, 0, 1, 1}, bl::Color::Clear(), 8);  // invisible: skipped
  ASSERT_EQ(b.commands.size(), 3u);
  EXPECT_EQ(b.commands[0].indexCount, 12u);
  EXPECT_EQ(b.commands[1].firstIndex, 12u);
  EXPECT_TRUE(b.commands[2].clip);
  // Same texture as before, but the new clip starts a draw. The quad lies outside the clip and is
  // still kept.
  EXPECT_EQ(b.commands[2].indexCount, 6u);
  // Image v runs down: the top-left corner takes uv.y.
  EXPECT_FLOAT_EQ(b.vertices[3].v, 0.0f);
  EXPECT_FLOAT_EQ(b.vertices[0].v, 1.0f);
}

}  // namespace

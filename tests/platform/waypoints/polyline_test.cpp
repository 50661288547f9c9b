#include "platform/waypoints/polyline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using bl::Vector3;
using bl::WaypointLine;

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A 10 m square, corners rounded by 2 m.
WaypointLine Square(bool closed) {
  WaypointLine l;
  l.Set({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, closed, 2.0f);
  return l;
}

TEST(WaypointLineTest, MeasuresOpenAndClosedLines) {
  EXPECT_FLOAT_EQ(Square(false).Length(), 30.0f);
  EXPECT_FLOAT_EQ(Square(true).Length(), 40.0f);
  EXPECT_FLOAT_EQ(Square(true).DistanceOf(2), 20.0f);
  // Straight parts are exact, corners are cut inside the square.
  ExpectNear(Square(false).PointAt(5), {0, 0, 5});
  ExpectNear(Square(false).PointAt(10), {0.5f, 0, 9.5f});
  // Open lines clamp; closed ones wrap.
  ExpectNear(Square(false).PointAt(99), {10, 0, 0});
  ExpectNear(Square(false).PointAt(-5), {0, 0, 0});
  ExpectNear(Square(true).PointAt(45), Square(true).PointAt(5));
  ExpectNear(Square(true).PointAt(-35), Square(true).PointAt(5));
}

TEST(WaypointLineTest, DirectionTurnsSmoothlyThroughCorners) {
  WaypointLine l = Square(true);
  ExpectNear(l.DirectionAt(5), {0, 0, 1});
  ExpectNear(l.DirectionAt(15), {1, 0, 0});
  // Halfway round the corner the car faces diagonally; no step between samples.
  ExpectNear(l.DirectionAt(10), Vector3{1, 0, 1}.Normalized());
  Vector3 prev = l.DirectionAt(0);
  for (float d = 0.1f; d <= 40.0f; d += 0.1f) {
    Vector3 dir = l.DirectionAt(d);
    EXPECT_LT(Vector3::Angle(prev, dir), 5.0f) << "at " << d;
    EXPECT_NEAR(dir.Magnitude(), 1.0f, 1e-4f);
    prev = dir;
  }
  // The closing corner (at the first waypoint) is rounded too.
  ExpectNear(l.DirectionAt(0), Vector3{-1, 0, 1}.Normalized());
}

TEST(WaypointLineTest, BadPointsAreDroppedNotFollowed) {
  WaypointLine l;
  l.Set({{0, 0, 0}, {0, 0, 0}, {NAN, 0, 0}}, true, 1.0f);
  EXPECT_FALSE(l.Valid());
  ExpectNear(l.PointAt(3), {0, 0, 0});
  l.Set({}, false, 1.0f);
  EXPECT_FALSE(l.Valid());
  ExpectNear(l.PointAt(3), {0, 0, 0});
  // Two points cannot close into a loop.
  l.Set({{0, 0, 0}, {0, 0, 4}}, true, 1.0f);
  EXPECT_FALSE(l.Closed());
  EXPECT_FLOAT_EQ(l.Length(), 4.0f);
}

}  // namespace

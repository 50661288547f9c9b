// The bot's hands: key shares, the route ahead on a ring, the next bend and
// the angle it steers by.
#include "apps/bluelight/bot/bot_driver.h"

#include <gtest/gtest.h>

namespace bot {
namespace {

// A 100 x 60 m ring, driven from the bottom-left corner to the right.
Route Ring() { return {{{0, 0, 0}, {100, 0, 0}, {100, 0, 60}, {0, 0, 60}}, true}; }

TEST(BotKeyPulse, HoldsTheKeyForTheShareAsked) {
  for (float share : {0.0f, 0.1f, 0.33f, 0.5f, 0.9f, 1.0f}) {
    KeyPulse k;
    int held = 0;
    for (int i = 0; i < 1000; ++i) held += k.Next(share);
    EXPECT_NEAR(held / 1000.0, share, 0.002) << share;
  }
}

TEST(BotRoute, PointAheadWrapsRoundTheRingAndStopsAtTheEndOfALine) {
  Route ring = Ring();
  RoutePlace place = Nearest(ring, {90, 0, -2});
  EXPECT_EQ(place.segment, 0);
  EXPECT_NEAR(place.along, 90, 1e-3);
  bl::Vector3 p = PointAhead(ring, place, 20);  // 10 m to the corner, 10 up the side
  EXPECT_NEAR(p.x, 100, 1e-3);
  EXPECT_NEAR(p.z, 10, 1e-3);
  p = PointAhead(ring, Nearest(ring, {5, 0, 59}), 10);  // over the start, where the ring closes
  EXPECT_NEAR(p.x, 0, 1e-3);
  EXPECT_NEAR(p.z, 55, 1e-3);
  Route line{{{0, 0, 0}, {0, 0, 10}}, false};
  p = PointAhead(line, Nearest(line, {0, 0, 8}), 50);
  EXPECT_NEAR(p.z, 10, 1e-3);
}

TEST(BotRoute, DistanceToTheNextBend) {
  Route ring = Ring();
  EXPECT_NEAR(DistanceToBend(ring, Nearest(ring, {30, 0, 0}), 30, 500), 70, 1e-3);
  EXPECT_GT(DistanceToBend(ring, Nearest(ring, {30, 0, 0}), 30, 50), 1e5);  // beyond the horizon
  Route line{{{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, false};  // straight on: the end is the bend
  EXPECT_NEAR(DistanceToBend(line, Nearest(line, {0, 0, 4}), 179, 100), 16, 1e-3);
}

TEST(BotSteer, AngleIsPositiveToTheRight) {
  const struct {
    bl::Vector3 facing, target;
    float degrees;
  } cases[] = {
      {{0, 0, 1}, {0, 0, 10}, 0},   {{0, 0, 1}, {10, 0, 10}, 45}, {{0, 0, 1}, {-10, 0, 0}, -90},
      {{1, 0, 0}, {0, 0, -5}, 90},  {{0, 0, 1}, {0, 5, 10}, 0},   // height does not count
  };
  for (const auto& c : cases) EXPECT_NEAR(AngleTo({}, c.facing, c.target), c.degrees, 1e-3);
  EXPECT_NEAR(SpeedBefore(0, 8, 4), 8, 1e-4);
  EXPECT_NEAR(SpeedBefore(10, 0, 5), 10, 1e-4);
}

}  // namespace
}  // namespace bot

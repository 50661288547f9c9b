// The bot's hands on the car and the officer: plain maths from what it sees
// (where it is, where it faces, how fast it goes) to which keys it holds.
//
//   1. Lookahead: the point `lookahead` metres further along the route from
//      the route point nearest the car (a closed ring or an open line).
//   2. Steer: the angle from the car's nose (its tail when backing up) to
//      that point, over the angle that is full lock.
//   3. Speed: the fastest speed from which the car can still brake to the
//      corner speed before the next bend, capped by the route's own limit.
//   4. Keys: a key can only be held or not; KeyPulse holds it for the share
//      of frames the wanted amount asks for (error diffusion), so 0.3 of
//      right lock holds D three frames in ten and the wheels, which turn at
//      a limited rate, settle at about 0.3.
#pragma once

#include <vector>

#include "engine/math/math.h"

namespace bot {

// One key of an axis pair, held for a share of frames.
class KeyPulse {
 public:
  // `amount` 0..1; returns whether the key is held this frame.
  bool Next(float amount);

 private:
  float debt_ = 0;
};

// A route on the ground (y ignored).
struct Route {
  std::vector<bl::Vector3> points;
  bool closed = false;
};

// The route position nearest `at`: segment index and distance along it.
struct RoutePlace {
  int segment = 0;
  float along = 0;  // metres from the segment's start
};
RoutePlace Nearest(const Route& route, bl::Vector3 at);
// The point `ahead` metres further along the route than `from` (the end of
// an open route at most).
bl::Vector3 PointAhead(const Route& route, RoutePlace from, float ahead);
// Metres from `from` to the next corner sharper than `degrees` (or the end
// of an open route); a large number when none comes within `horizon`.
float DistanceToBend(const Route& route, RoutePlace from, float degrees, float horizon);

// Signed angle in degrees from `facing` to the direction to `target`,
// positive to the right (y up, z forward, left-handed).
float AngleTo(bl::Vector3 from, bl::Vector3 facing, bl::Vector3 target);
// The speed (m/s) that still brakes to `cornerSpeed` within `distance`.
float SpeedBefore(float distance, float cornerSpeed, float braking);

}  // namespace bot

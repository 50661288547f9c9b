#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bl {
class Transform;
class WaypointFollower;
}  // namespace bl

// FightGround: on a level's Enemy_Shoot. The catch can happen anywhere on
// the ring, a corner included, so the gang's posts are laid along the road
// the criminal car was driving, not in a straight line that could end in a
// block of houses. When the gang comes out (OnEnable, after the hand-over
// has placed it):
//   1. each spot's post (x across the road, z along it from the criminal
//      car, both in metres; its yaw from the road's heading) is taken from
//      the road: the point `z` further along the criminal's line, `x` to
//      its right, turned by the road's direction there;
//   2. that point moves to the nearest walkable point of the nav mesh
//      within `reach` metres (a post on a kerb or against a wall).
// Without a road (or a line to follow) the spots stay where the hand-over
// put them; without a mesh step 2 is skipped.
class FightGround : public bl::Component {
 public:
  struct Spot {
    bl::Transform* transform = nullptr;
    bl::Vector3 post;  // x across, z along the road from the criminal car
    float yaw = 0;     // degrees from the road's heading
  };
  bl::WaypointFollower* road = nullptr;
  std::vector<Spot> spots;
  float reach = 15;

  void OnEnable() override;
};

// WaypointPath: a path root whose waypoints are objects (by default its
// children, in order). Followers read the waypoints' positions when they
// start, so a scene may place the waypoint objects freely.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bl {

class WaypointPath : public Component {
 public:
  std::vector<Transform*> waypoints;  // empty: the children, in order
  float cornerRadius = 4;             // how wide the follower rounds each corner, metres

  std::vector<Vector3> Points() const;
  int Count() const;
};

}  // namespace bl

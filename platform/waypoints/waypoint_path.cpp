/*
 * Gives the waypoints' positions from the explicit list, or from the child objects when that list
 * is empty. They are read anew on each call, so moved waypoints count.
 */
#include "platform/waypoints/waypoint_path.h"

#include "engine/core/game_object.h"

namespace bl {

std::vector<Vector3> WaypointPath::Points() const {
  std::vector<Vector3> out;
  if (!waypoints.empty()) {
    for (Transform* t : waypoints)
      if (t) out.push_back(t->Position());
  } else if (transform) {
    for (Transform* t : transform->Children()) out.push_back(t->Position());
  }
  return out;
}

int WaypointPath::Count() const {
  return static_cast<int>(waypoints.empty() && transform ? transform->ChildCount() : waypoints.size());
}

}  // namespace bl

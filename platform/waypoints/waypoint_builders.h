// Builders for scene content: a path from points, a follower on a car.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace bl {

class WaypointFollower;
class WaypointPath;

// A "name" object under `parent` with one "Waypoint_<i>" child per point
// (world positions) and a WaypointPath.
WaypointPath* BuildWaypointPath(GameObject* parent, const std::string& name, const std::vector<Vector3>& points,
                                float cornerRadius = 4);

// Adds a follower (and a kinematic Rigidbody when the car has none).
WaypointFollower* AddWaypointFollower(GameObject* car, WaypointPath* path, float speed, int startWaypoint = 0,
                                      bool loop = true, float startOffset = 0);

}  // namespace bl

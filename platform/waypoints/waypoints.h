// platform/waypoints: traffic and criminal cars driven along waypoint paths.
//
//   WaypointPath       a path root; its waypoints are objects (its children
//                      by default); cornerRadius rounds the corners
//   WaypointFollower   moves its object's (kinematic) body along a path at
//                      `speed` m/s each physics step, turning smoothly,
//                      looping or stopping at the end; disabled it stands,
//                      enabled it drives on from where it stopped; obeys the
//                      time scale; pushes cars and fires triggers on the way;
//                      startWaypoint / startOffset spread traffic on one path
//   WaypointLine       the plain maths: distance along a rounded polyline
//   BuildWaypointPath, AddWaypointFollower   builders for scene content
// Needs the physics module in the runtime.
#pragma once

#include "platform/waypoints/polyline.h"
#include "platform/waypoints/waypoint_builders.h"
#include "platform/waypoints/waypoint_follower.h"
#include "platform/waypoints/waypoint_path.h"

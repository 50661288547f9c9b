// WaypointFollower: drives its object's body along a WaypointPath.
//
// How it moves, each physics step (so it obeys the time scale and stands
// still at time scale 0):
//   1. the distance along the path grows by speed * step;
//   2. at the end a looping follower goes round again (the path is closed
//      from the last waypoint back to the first); otherwise it stops there
//      and Finished() turns true;
//   3. the object is placed on the path's rounded line at that distance and
//      turned towards the line's direction, at most turnSpeed degrees a
//      second, so corners are taken smoothly.
// The body is made kinematic when the follower starts: it pushes the cars
// it meets and fires the triggers it passes through.
//
// Disabled, it leaves the car where it is; enabled again, it drives on from
// the same distance. Several followers may share one path: startWaypoint
// and startOffset (metres) say where each one starts.
#pragma once

#include "engine/core/component.h"
#include "platform/waypoints/polyline.h"

namespace bl {

class WaypointPath;

class WaypointFollower : public Component {
 public:
  WaypointPath* path = nullptr;
  float speed = 10;        // metres per second
  float turnSpeed = 180;   // degrees per second
  bool loop = true;
  int startWaypoint = 0;
  float startOffset = 0;

  float Distance() const { return distance_; }
  bool Finished() const { return finished_; }
  const WaypointLine& Line() const { return line_; }
  // Rebuilds the line from the path and puts the car back at its start.
  void Restart();

  void OnStart() override;
  void OnPhysicsStep() override;
  // The debug view: the rounded line this follower drives along.
  void OnAfterFrame() override;

 private:
  void Place(bool snap, float dt);
  WaypointLine line_;
  float distance_ = 0;
  bool finished_ = false;
  bool ready_ = false;
};

}  // namespace bl

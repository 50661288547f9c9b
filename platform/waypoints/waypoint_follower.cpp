/*
 * Moves an object along a rounded line by adding speed times the step to a distance. Restart
 * copies the path's waypoints into line_, picks the starting distance and sets ready_, without
 * which neither the physics step nor the debug view does anything. Place then turns the distance
 * into a position and a heading.
 */
#include "platform/waypoints/waypoint_follower.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/debug_draw.h"
#include "platform/waypoints/waypoint_path.h"

namespace bl {

void WaypointFollower::OnStart() { Restart(); }

void WaypointFollower::OnAfterFrame() {
  if (!ready_ || !DebugDraw::Enabled()) return;
  // Every 2 m along the line (at most 400 points), closed round when it loops.
  const int n = std::clamp(static_cast<int>(line_.Length() / 2.0f), 2, 400);
  std::vector<Vector3> points;
  points.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) points.push_back(line_.PointAt(line_.Length() * static_cast<float>(i) / n) + Vector3{0, 0.3f, 0});
  DebugDraw::Path(points, Color::Hex(0xff60ff));
  DebugDraw::Sphere(transform->Position() + Vector3{0, 0.3f, 0}, 0.6f, Color::Hex(0xff60ff));
}

void WaypointFollower::Restart() {
  // Cleared first, so a restart that fails below leaves the car standing.
  ready_ = false;
  finished_ = false;
  if (!path) {
    Log::Error(Describe() + ": no waypoint path to follow");
    return;
  }
  // Waypoints moved after this have no effect until the next Restart.
  line_.Set(path->Points(), loop, path->cornerRadius);
  if (!line_.Valid()) {
    Log::Error(Describe() + ": waypoint path " + path->gameObject->name + " needs two waypoints apart");
    return;
  }
  int start = startWaypoint;
  if (start < 0 || start >= line_.PointCount()) {
    Log::Error(Describe() + ": start waypoint " + std::to_string(startWaypoint) + " is not on the path; starting at 0");
    start = 0;
  }
  // On a closed 100 m line, a start at 90 with an offset of 20 wraps to 10; an open line stops at
  // 100.
  distance_ = line_.Wrap(line_.DistanceOf(start) + (std::isfinite(startOffset) ? startOffset : 0.0f));
  if (auto* body = GetComponent<Rigidbody>()) body->isKinematic = true;
  ready_ = true;
  Place(true, 0);
}

void WaypointFollower::OnPhysicsStep() {
  if (!ready_ || finished_) return;
  float dt = Time::FixedDeltaTime();
  float v = std::isfinite(speed) ? speed : 0.0f;
  float next = distance_ + v * dt;
  // The line is asked rather than loop, because a loop through only two points is kept open and so
  // comes to an end.
  if (!line_.Closed() && next >= line_.Length()) {
    next = line_.Length();
    finished_ = true;
  }
  distance_ = line_.Wrap(next);
  Place(false, dt);
}

void WaypointFollower::Place(bool snap, float dt) {
  Vector3 p = line_.PointAt(distance_);
  Vector3 dir = line_.DirectionAt(distance_);
  // At negative speed the car faces the way it moves.
  if (speed < 0) dir = -dir;
  // Height is left out of the heading, so the car stays level on slopes.
  Quaternion want = Quaternion::LookRotation({dir.x, 0, dir.z});
  // At 180 degrees a second, a step of 0.02 s turns it by at most 3.6 degrees.
  Quaternion rot = snap ? want : Quaternion::RotateTowards(transform->Rotation(), want, turnSpeed * dt);
  transform->SetPositionAndRotation(p, rot);
}

}  // namespace bl

/*
 * Puts waypoint content together in code: a path object with one child per point, and a follower
 * on a car.
 */
#include "platform/waypoints/waypoint_builders.h"

#include "engine/physics/rigidbody.h"
#include "platform/waypoints/waypoint_follower.h"
#include "platform/waypoints/waypoint_path.h"

namespace bl {

WaypointPath* BuildWaypointPath(GameObject* parent, const std::string& name, const std::vector<Vector3>& points,
                                float cornerRadius) {
  GameObject* root = GameObject::Create(name, parent);
  // The waypoints list stays empty, so WaypointPath reads the children in order; creating them in
  // the order of the points sets the route.
  for (size_t i = 0; i < points.size(); ++i)
    GameObject::Create("Waypoint_" + std::to_string(i), root)->transform.SetPosition(points[i]);
  auto* path = root->AddComponent<WaypointPath>();
  path->cornerRadius = cornerRadius;
  return path;
}

WaypointFollower* AddWaypointFollower(GameObject* car, WaypointPath* path, float speed, int startWaypoint, bool loop,
                                      float startOffset) {
  auto* body = car->GetComponent<Rigidbody>();
  if (!body) body = car->AddComponent<Rigidbody>();
  // This also changes a Rigidbody the car already had.
  body->isKinematic = true;
  auto* f = car->AddComponent<WaypointFollower>();
  // The follower reads these fields in Restart, which OnStart calls.
  f->path = path;
  f->speed = speed;
  f->startWaypoint = startWaypoint;
  f->loop = loop;
  f->startOffset = startOffset;
  return f;
}

}  // namespace bl

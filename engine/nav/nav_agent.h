// NavAgent: walks its object along a path on the navigation mesh.
//
// Each frame the Navigation module steers every enabled agent with Detour's
// crowd (path corridor, corner look-ahead, avoidance of other agents) and
// writes the result to the object's position and, turning at most
// `angularSpeed`, its rotation. With auto-braking the agent slows down so it
// stops at `stoppingDistance` from the destination; without, it keeps its
// speed until it gets there. Moving the object by other means (a character
// mover, a teleport) is noticed and the agent follows it.
#pragma once

#include <limits>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/nav/navigation.h"

namespace bl {

class NavAgent : public Component {
 public:
  float speed = 3.5f;          // metres per second
  float acceleration = 8.0f;   // metres per second squared
  float angularSpeed = 120.0f; // degrees per second
  float stoppingDistance = 0.0f;
  bool autoBraking = true;
  float radius = 0.5f;
  float height = 2.0f;
  // Height of the object's origin above the mesh surface.
  float baseOffset = 0.0f;
  bool updatePosition = true;
  bool updateRotation = true;

  // Plans a path to `target` or, when it lies off the mesh, to the nearest
  // reachable point. False when nothing of the mesh is near it, unless a
  // region build is pending: then the target is kept and planned once the
  // region's mesh is there.
  bool SetDestination(Vector3 target);
  Vector3 Destination() const { return destination_; }
  void ResetPath();
  // A stopped agent keeps its path and brakes; resuming plans from where it is.
  bool IsStopped() const { return stopped_; }
  void SetStopped(bool stopped);
  Vector3 Velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 DesiredVelocity() const;
  // The next corner of the path (the destination on the last leg).
  Vector3 SteeringTarget() const { return steeringTarget_; }
  // Along the path; infinity while the path is pending.
  float RemainingDistance() const;
  bool PathPending() const;
  bool HasPath() const { return hasPath_; }
  // Given a destination while the region mesh it needs was still building.
  bool WaitingForMesh() const { return waitingForMesh_; }
  NavPathStatus PathStatus() const;
  // On the mesh and moved by the crowd.
  bool IsOnNavMesh() const { return crowdIndex_ >= 0; }
  // Moves the agent (and its object) to the mesh point nearest `position`.
  bool Warp(Vector3 position);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;
  void RequestMove();
  int crowdIndex_ = -1;
  Vector3 destination_{};
  uint32_t destinationRef_ = 0;
  bool hasPath_ = false;
  bool waitingForMesh_ = false;  // a destination given before the mesh came
  bool stopped_ = false;
  bool arrived_ = false;
  bool partial_ = false;
  Vector3 steeringTarget_{};
  float remaining_ = 0;
  Vector3 lastWritten_{};
  // What the crowd was last told, to avoid resending unchanged parameters.
  float sentAccel_ = -1, sentRadius_ = -1, sentHeight_ = -1;
};

}  // namespace bl

#include "platform/vehicle/car_camera.h"

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/debug_draw.h"

namespace bl {

Vector3 CarCamera::Clip(Vector3 pivot, Vector3 wanted) {
  blocked_ = false;
  Vector3 ray = wanted - pivot;
  float length = ray.Magnitude();
  if (length < 1e-4f || !Runtime::Get<Physics>()) return wanted;
  Vector3 dir = ray / length;
  static thread_local std::vector<RaycastHit> hits;  // kept: this runs every frame
  Physics::RaycastAll(pivot, dir, hits, length + rig.wallPadding, wallMask);
  for (const RaycastHit& h : hits) {
    if (targetBody && h.rigidbody == targetBody) continue;
    if (h.collider && h.collider->transform && h.collider->transform->IsChildOf(target)) continue;
    float clear = ClearDistance(length, h.distance, rig.wallPadding);
    if (clear >= length) return wanted;
    blocked_ = true;
    return pivot + dir * clear;
  }
  return wanted;
}

void CarCamera::OnAfterFrame() {
  if (!target) return;
  if (!targetBody) targetBody = target->gameObject->GetComponent<Rigidbody>();
  Vector3 carPos = target->Position();
  Vector3 velocity = targetBody ? targetBody->Velocity() : Vector3{};
  float dt = Time::DeltaTime();
  Vector3 wantedDir = FollowDirection(target->Forward(), velocity, rig);
  if (!snapped_) {
    direction_ = wantedDir;
  } else {
    float k = 1.0f - std::exp(-rig.turnSharpness * dt);
    Vector3 d = Vector3::Lerp(direction_, wantedDir, k);
    direction_ = d.SqrMagnitude() > 1e-8f ? d.Normalized() : wantedDir;
  }
  // Smoothed in the car's frame: the camera keeps its distance at any speed
  // and only swings round late through turns.
  Vector3 wantedOffset = FollowPosition(carPos, direction_, rig) - carPos;
  if (!snapped_) {
    offset_ = wantedOffset;
    velocity_ = {};
  } else {
    offset_ = Vector3::SmoothDamp(offset_, wantedOffset, velocity_, rig.smoothTime, 1e6f, dt);
  }
  Vector3 smoothed = carPos + offset_;
  Vector3 pivot = carPos + Vector3::Up() * rig.lookHeight;
  Vector3 placed = Clip(pivot, smoothed);
  // The debug view: the wall ray, red where a wall pulled the camera in.
  if (DebugDraw::Enabled()) DebugDraw::Line(pivot, placed, blocked_ ? Color::Red() : Color::Green());
  Vector3 look = LookPoint(carPos, velocity, rig) - placed;
  Quaternion wantedRot = look.SqrMagnitude() > 1e-6f ? Quaternion::LookRotation(look) : transform->Rotation();
  Quaternion rot = wantedRot;
  if (snapped_) rot = Quaternion::Slerp(transform->Rotation(), wantedRot, 1.0f - std::exp(-rig.turnSharpness * 2 * dt));
  transform->SetPositionAndRotation(placed, rot);
  snapped_ = true;
}

}  // namespace bl

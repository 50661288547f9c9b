#include "platform/vehicle/car_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/debug_draw.h"

namespace bl {

float CarCamera::Sweep(Vector3 pivot, Vector3 wanted) const {
  Vector3 ray = wanted - pivot;
  float length = ray.Magnitude();
  if (length < 1e-4f || !Runtime::Get<Physics>()) return length;
  Vector3 dir = ray / length;
  // The car's body is passed through (the sphere starts inside it, so testing
  // it would cost the most and never count); other parts of the car are
  // stepped over: the sweep starts again past them.
  float travelled = 0;
  for (int tries = 0; tries < 4; ++tries) {
    RaycastHit h;
    float left = length + rig.wallPadding - travelled;
    if (left <= 0 || !Physics::SphereCast(pivot + dir * travelled, rig.radius, dir, &h, left, wallMask,
                                          TriggerQuery::Ignore, targetBody))
      break;
    bool own = (targetBody && h.rigidbody == targetBody) ||
               (h.collider && h.collider->transform && h.collider->transform->IsChildOf(target));
    if (!own) return ClearDistance(length, travelled + h.distance, rig.wallPadding);
    travelled += h.distance + 0.05f;
  }
  return length;
}

Vector3 CarCamera::Clip(Vector3 pivot, Vector3 wanted) {
  float length = Vector3::Distance(pivot, wanted);
  float clear = Sweep(pivot, wanted);
  blocked_ = clear < length;
  return blocked_ ? pivot + (wanted - pivot) * (clear / length) : wanted;
}

Vector3 CarCamera::Lift(Vector3 pivot, Vector3 wanted) const {
  // Higher and a little closer each time: looking down past the wall's top.
  Vector3 back = wanted - pivot;
  back.y = 0;
  for (float up : {0.0f, 0.75f, 1.5f}) {
    Vector3 spot = wanted + Vector3::Up() * (rig.height * up) - back * (up * 0.2f);
    if (Sweep(pivot, spot) >= Vector3::Distance(pivot, spot) - 1e-3f) return spot;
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
  Vector3 pivot = carPos + Vector3::Up() * rig.lookHeight;
  Vector3 wantedOffset = Lift(pivot, FollowPosition(carPos, direction_, rig)) - carPos;
  if (!snapped_) {
    offset_ = wantedOffset;
    velocity_ = {};
  } else {
    offset_ = Vector3::SmoothDamp(offset_, wantedOffset, velocity_, rig.smoothTime, 1e6f, dt);
  }
  Vector3 smoothed = carPos + offset_;
  Vector3 placed = Clip(pivot, smoothed);
  // The debug view: the wall sweep, red where a wall pulled the camera in.
  if (DebugDraw::Enabled()) DebugDraw::Line(pivot, placed, blocked_ ? Color::Red() : Color::Green());
  Vector3 look = LookPoint(carPos, velocity, rig) - placed;
  Quaternion wantedRot = look.SqrMagnitude() > 1e-6f ? Quaternion::LookRotation(look) : transform->Rotation();
  Quaternion rot = wantedRot;
  if (snapped_) rot = Quaternion::Slerp(transform->Rotation(), wantedRot, 1.0f - std::exp(-rig.turnSharpness * 2 * dt));
  transform->SetPositionAndRotation(placed, rot);
  snapped_ = true;
}

}  // namespace bl

// The driving camera: it orbits the car while the player turns it and
// settles behind the car when he leaves it alone.
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "game/framework/custom_extensions.h"
#include "game/shooter/camera/tps_camera.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/ui/input_controller.h"
#include "game/shooter/vehicles/vehicle.h"

namespace Brassfire {

using bl::Quaternion;
using bl::Vector3;

namespace {

constexpr float kOrbitFollow = 800;  // manual orbit, per second: at once
constexpr float kSettle = 8;         // back behind the car, per second
constexpr float kWallRadius = 0.1f;
constexpr float kLensFollow = 14;    // lens out to its distance, per second
constexpr float kFovFollow = 2;

float Factor(float perSecond) { return bl::Mathf::Clamp01(bl::Time::DeltaTime() * perSecond); }

}  // namespace

void TPSCamera::CameraVehicleState::OnEnter() {
  PlayerBehaviour* player = PlayerBehaviour::instance;
  vehicle = player && player->DrivingVehicle ? player->DrivingVehicle->gameObject : nullptr;
  bl::Transform& pivot = *tpsCamera->pivot;
  bl::Transform& container = *tpsCamera->cameraContainer;
  cachedPivotLocalPos = pivot.LocalPosition();
  nonTouchTime = tpsCamera->vehicleCameraSettings.minTouchTime;  // settle behind the car at once
  if (!vehicle) return;
  // The rig jumps onto the car; the view stays where it was.
  Vector3 lens = container.Position();
  Vector3 look = pivot.EulerAngles();
  tpsCamera->transform->SetPositionAndRotation(vehicle->transform.Position(), vehicle->transform.Rotation());
  pivot.SetLocalPosition(Vector3::Zero());
  pivot.SetEulerAngles(look);
  container.SetPosition(lens);
  Vector3 e = pivot.LocalEulerAngles();
  // Pitch as -180..180, so the first orbit starts from the pitch in view
  // and not from its 0..360 reading, which the limits would turn into a jump.
  currentPivotRotation = {CustomExtensions::WrapAngle(e.x), e.y, 0};
}

void TPSCamera::CameraVehicleState::OnExit() { tpsCamera->pivot->SetLocalPosition(cachedPivotLocalPos); }

void TPSCamera::CameraVehicleState::OnUpdate() {
  if (!vehicle) return;
  UpdateTouchTime();
  RotateVehiclePivot();
  CheckWallVehicle();
  UpdateFOV();
}

void TPSCamera::CameraVehicleState::UpdateTouchTime() {
  if (InputController::HorizontalRotation != 0 || InputController::VerticalRotation != 0)
    nonTouchTime = 0;
  else
    nonTouchTime += bl::Time::DeltaTime();
}

void TPSCamera::CameraVehicleState::RotateVehiclePivot() {
  const VehicleCameraSettings& s = tpsCamera->vehicleCameraSettings;
  tpsCamera->transform->SetPositionAndRotation(vehicle->transform.Position(), vehicle->transform.Rotation());
  bl::Transform& pivot = *tpsCamera->pivot;
  Vector3& r = currentPivotRotation;
  if (nonTouchTime < s.minTouchTime) {
    r.y += InputController::HorizontalRotation;
    r.x = bl::Mathf::Clamp(r.x - InputController::VerticalRotation, s.vehiclePitchMinMax.x, s.vehiclePitchMinMax.y);
    r.z = 0;
    pivot.SetLocalRotation(Quaternion::Lerp(pivot.LocalRotation(), Quaternion::Euler(r.x, r.y, 0), Factor(kOrbitFollow)));
  } else {
    pivot.SetLocalRotation(
        Quaternion::Lerp(pivot.LocalRotation(), Quaternion::Euler(s.normalVehiclePitch, 0, 0), Factor(kSettle)));
    Vector3 e = pivot.LocalEulerAngles();
    // Wrapped for the same reason as on entering: a pitch just above the
    // horizon reads 350 and would jump to the lowest limit at the next touch.
    r = {CustomExtensions::WrapAngle(e.x), e.y, e.z};
  }
}

void TPSCamera::CameraVehicleState::CheckWallVehicle() {
  bl::Transform& pivot = *tpsCamera->pivot;
  bl::Transform& container = *tpsCamera->cameraContainer;
  Vector3 origin = pivot.Position();
  Vector3 offset = -pivot.Forward() * tpsCamera->vehicleCameraSettings.distanceToVehicle;
  float reach = offset.Magnitude();
  bl::RaycastHit hit;
  bool blocked = reach > 1e-4f && bl::Physics::SphereCast(origin, kWallRadius, offset / reach, &hit, reach,
                                                         tpsCamera->vehicleCameraSettings.wallLayers);
  if (blocked)
    container.SetPosition(origin + offset / reach * hit.distance);
  else
    container.SetPosition(Vector3::Lerp(container.Position(), origin + offset, Factor(kLensFollow)));
  if (bl::DebugDraw::Enabled()) {
    bl::Color seen = blocked ? bl::Color::Red() : bl::Color::Green();
    bl::DebugDraw::Line(origin, container.Position(), seen);
    bl::DebugDraw::Sphere(container.Position(), kWallRadius, seen);
  }
}

void TPSCamera::CameraVehicleState::UpdateFOV() {
  bl::Camera* camera = tpsCamera->GetCamera();
  if (!camera) return;
  camera->fieldOfView =
      bl::Mathf::Lerp(camera->fieldOfView, tpsCamera->vehicleCameraSettings.fieldOfView, bl::Time::DeltaTime() * kFovFollow);
}

}  // namespace Brassfire

/*
 * Turns the player's look input into the view's pose while he walks or aims. Each state copies the
 * pivot's angles into its own pitch target on entry; in each frame the input shifts that target,
 * the pivot eases after it, and the player's heading and the wall check are worked out from the
 * pivot's new pose. The steps therefore depend on their order: follow, turn, pitch, player, walls.
 * On foot the field of view is eased every frame, while aiming hands it to a tween on entry.
 */
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/tween/tween.h"
#include "game/framework/custom_extensions.h"
#include "game/shooter/camera/tps_camera.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/ui/input_controller.h"

namespace Brassfire {

using bl::Quaternion;
using bl::Vector3;

namespace {

// A per-second factor times the frame time is the share of the remaining gap closed in that frame:
// at 60 frames a second, 14 / 60 closes about 0.23 of it.
constexpr float kPivotFollow = 14;    // pitch easing, per second
constexpr float kWallRadius = 0.1f;   // the lens's sphere
constexpr float kWallReturn = 100;    // lens back once clear, per second
constexpr float kFovReturn = 12;      // field of view back to normal, per second
constexpr float kAimTweenTime = 0.1f;

}  // namespace

// ---- shared on-foot steps ----------------------------------------------------------

void TPSCamera::CameraOnFootSteps::TakePivotRotation() {
  Vector3 e = tpsCamera->pivot->LocalEulerAngles();
  // Without the wrap a pitch of -10 could read as 350, and the clamp in RotatePlayerPivot would
  // throw the view to its upper limit.
  e.x = CustomExtensions::WrapAngle(e.x);
  pivotCurrentLocalRotation = e;
}

void TPSCamera::CameraOnFootSteps::UpdateCameraRigPosition() {
  tpsCamera->transform->SetPosition(tpsCamera->target->Position());
}

void TPSCamera::CameraOnFootSteps::RotateCameraRig(float delta) { tpsCamera->transform->Rotate({0, delta, 0}); }

void TPSCamera::CameraOnFootSteps::RotatePlayerPivot(float delta) {
  const PlayerCameraSettings& s = tpsCamera->playerCameraSettings;
  PlayerBehaviour* player = PlayerBehaviour::instance;
  bool crouching = player && player->IsCrouching;
  float lo = crouching ? s.crouchMinAngle : s.standMinAngle;
  float hi = crouching ? s.crouchMaxAngle : s.standMaxAngle;
  Vector3& r = pivotCurrentLocalRotation;
  // The clamp runs without input too, so a pitch that a change of stance leaves outside the limits
  // is brought back. Only the target jumps; the pivot eases after it.
  r.x = bl::Mathf::Clamp(r.x - delta, lo, hi);
  r.z = 0;
  bl::Transform& pivot = *tpsCamera->pivot;
  pivot.SetLocalRotation(Quaternion::Slerp(pivot.LocalRotation(), Quaternion::Euler(r.x, r.y, 0),
                                           bl::Mathf::Clamp01(bl::Time::DeltaTime() * kPivotFollow)));
}

void TPSCamera::CameraOnFootSteps::UpdatePlayerRotation() {
  bl::Transform& target = *tpsCamera->target;
  Vector3 e = target.EulerAngles();
  // Only the yaw is copied, so the player keeps his own pitch and roll. Before the rig's turn this
  // would give him last frame's heading.
  e.y = tpsCamera->pivot->EulerAngles().y;
  target.SetEulerAngles(e);
}

void TPSCamera::CameraOnFootSteps::CheckWallLayers(Vector3 restLocalPosition) {
  bl::Transform& pivot = *tpsCamera->pivot;
  bl::Transform& container = *tpsCamera->cameraContainer;
  Vector3 origin = pivot.Position();
  Vector3 dir = container.Position() - origin;
  // A lens pulled right onto the pivot still looks for the wall the way it rests.
  if (dir.SqrMagnitude() < 1e-8f) dir = pivot.TransformDirection(restLocalPosition);
  bl::RaycastHit hit;
  // With no direction even from the rest offset there is no cast, and the lens goes to rest. A hit
  // at 1.2 puts the lens 1.2 from the pivot. Once clear, 100 / 60 clamps to 1, so at 60 frames a
  // second it is back in one frame.
  bool blocked = dir.SqrMagnitude() > 1e-8f &&
                 bl::Physics::SphereCast(origin, kWallRadius, dir, &hit, std::fabs(restLocalPosition.z),
                                         tpsCamera->playerCameraSettings.wallLayers);
  if (blocked)
    container.SetPosition(origin + dir.Normalized() * hit.distance);
  else
    container.SetLocalPosition(Vector3::Lerp(container.LocalPosition(), restLocalPosition,
                                             bl::Mathf::Clamp01(bl::Time::DeltaTime() * kWallReturn)));
  if (bl::DebugDraw::Enabled()) {
    bl::Color seen = blocked ? bl::Color::Red() : bl::Color::Green();
    bl::DebugDraw::Line(origin, container.Position(), seen);
    bl::DebugDraw::Sphere(container.Position(), kWallRadius, seen);
  }
}

// ---- on foot -------------------------------------------------------------------------

void TPSCamera::CameraPlayerState::OnEnter() {
  // Drops the pitch and roll the rig took from a car and keeps its heading.
  tpsCamera->transform->SetEulerAngles({0, tpsCamera->transform->EulerAngles().y, 0});
  TakePivotRotation();
}

void TPSCamera::CameraPlayerState::OnUpdate() {
  UpdateCameraRigPosition();
  RotateCameraRig(InputController::HorizontalRotation);
  RotatePlayerPivot(InputController::VerticalRotation);
  UpdatePlayerRotation();
  CheckWallLayers(cachedContainerLocalPos);
  UpdateFOV();
}

void TPSCamera::CameraPlayerState::UpdateFOV() {
  bl::Camera* camera = tpsCamera->GetCamera();
  if (!camera) return;
  // Starts from whatever the last state left: at 60 frames a second, 40 on its way to 60 becomes
  // 44 after one frame.
  camera->fieldOfView = bl::Mathf::Lerp(camera->fieldOfView, tpsCamera->playerCameraSettings.normalFieldOfView,
                                        bl::Time::DeltaTime() * kFovReturn);
}

// ---- aiming ----------------------------------------------------------------------------

namespace {

// Where the lens sits while aiming: the scope's anchor, else where it rests.
Vector3 ScopeOffset(const WeaponScopeSettings& scope, Vector3 rest) {
  return scope.CameraPosition ? scope.CameraPosition->transform.LocalPosition() : rest;
}

}  // namespace

void TPSCamera::CameraPlayerAimingState::OnEnter() {
  TakePivotRotation();
  const WeaponScopeSettings& scope = tpsCamera->Scope();
  bl::Tweens& tweens = bl::Tweens::Current();
  Vector3 offset = ScopeOffset(scope, tpsCamera->PlayerState()->cachedContainerLocalPos);
  tpsCamera
      ->Sequence({tweens.MoveLocal(*tpsCamera->cameraContainer, offset, kAimTweenTime).Curve(bl::Ease::SineOut)})
      .Id(StartMovementSequence);
  if (bl::Camera* camera = tpsCamera->GetCamera())
    tpsCamera
        ->Sequence({tweens.To(&camera->fieldOfView, scope.FieldOfView, kAimTweenTime)
                        .Curve(bl::Ease::SineOut)
                        .Bind(camera)})
        .Id(StartMovementSequence);
}

// Ends the entry tweens by their shared id, so that a short aim does not leave them pulling
// against the next state.
void TPSCamera::CameraPlayerAimingState::OnExit() { tpsCamera->KillSequence(StartMovementSequence, false); }

void TPSCamera::CameraPlayerAimingState::OnUpdate() {
  UpdateCameraRigPosition();
  RotateCameraRig(InputController::HorizontalRotation);
  RotatePlayerPivot(InputController::VerticalRotation);
  UpdatePlayerRotation();
  // The scope is asked for again each frame, so the lens follows a change of weapon during the
  // aim.
  CheckWallLayers(ScopeOffset(tpsCamera->Scope(), tpsCamera->PlayerState()->cachedContainerLocalPos));
}

}  // namespace Brassfire

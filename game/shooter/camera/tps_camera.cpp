/*
 * Drives the third-person camera as a state machine: channel handlers choose the state, and the
 * current state moves the rig after each frame. OnCreate subscribes, caches the pivot's rest
 * position and builds the four states before it enters the on-foot one. Crouching and firing do
 * not change the state; they add tweens or kicks on top of it. The state entered on the player's
 * death is final.
 */
#include "game/shooter/camera/tps_camera.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "game/framework/events.h"
#include "game/shooter/player/player_behaviour.h"

namespace Brassfire {

using bl::Vector3;
using Korvel::Bind;
using Korvel::Events;

void TPSCamera::OnCreate() {
  Subscribe(true);
  if (!pivot || !cameraContainer || !cameraTransform || !target) {
    bl::Log::Error(Describe() + ": the rig needs its target, pivot, container and lens; the camera stands still.");
    SetEnabled(false);
  }
  // Creation goes on after a missing rig part has disabled the camera, so each part is tested for
  // null again from here on.
  _camera = cameraTransform ? cameraTransform->gameObject->GetComponent<bl::Camera>() : nullptr;
  cachedPivotLocalPos = pivot ? pivot->LocalPosition() : Vector3::Zero();
  owned_[0] = std::make_unique<CameraPlayerState>(this, cameraContainer ? cameraContainer->LocalPosition() : Vector3{});
  owned_[1] = std::make_unique<CameraPlayerAimingState>(this);
  owned_[2] = std::make_unique<CameraVehicleState>(this);
  owned_[3] = std::make_unique<NoMovementState>(this);
  // owned_ holds the states' lifetime; these typed pointers refer to the same objects and serve as
  // their identity when currentState is compared.
  playerState = static_cast<CameraPlayerState*>(owned_[0].get());
  playerAimingState = static_cast<CameraPlayerAimingState*>(owned_[1].get());
  vehicleState = static_cast<CameraVehicleState*>(owned_[2].get());
  noMovementState = static_cast<NoMovementState*>(owned_[3].get());
  if (Enabled()) ChangeState(playerState);
}

void TPSCamera::OnDestroy() { Subscribe(false); }

// One list serves both directions, so a handler added here is also removed in OnDestroy. A handler
// left behind would stay bound to a destroyed camera.
void TPSCamera::Subscribe(bool on) {
  auto pair = [on](auto& channel, auto handler) {
    if (on)
      channel += handler;
    else
      channel -= handler;
  };
  pair(Events::PlayerAimActivated, Bind<&TPSCamera::OnPlayerAimActivated>(this));
  pair(Events::PlayerAimDeactivated, Bind<&TPSCamera::OnPlayerAimDeactivated>(this));
  pair(Events::PlayerGetInVehicle, Bind<&TPSCamera::OnPlayerGetInVehicle>(this));
  pair(Events::PlayerGetOutVehicle, Bind<&TPSCamera::OnPlayerGetOutVehicle>(this));
  pair(Events::PlayerCrouch, Bind<&TPSCamera::OnPlayerCrouch>(this));
  pair(Events::PlayerStand, Bind<&TPSCamera::OnPlayerStand>(this));
  pair(Events::PlayerFire, Bind<&TPSCamera::OnPlayerFire>(this));
  pair(Events::PlayerDied, Bind<&TPSCamera::OnPlayerDied>(this));
}

// Each maximum is corrected before the minimum that uses it as upper bound, so a range cannot end
// up reversed. With standMaxAngle 120 and standMinAngle 95, the maximum becomes 90 and the minimum
// then 90 too. The normal vehicle pitch comes last because it needs both corrected ends.
void TPSCamera::Validate() {
  auto clamp = [this](float& v, float lo, float hi, const char* name) {
    if (v >= lo && v <= hi) return;
    float fixed = std::clamp(v, lo, hi);
    bl::Log::Error(Describe() + ": " + name + " " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
                   std::to_string(hi) + "; set to " + std::to_string(fixed) + ".");
    v = fixed;
  };
  PlayerCameraSettings& p = playerCameraSettings;
  clamp(p.normalFieldOfView, 1, 179, "normalFieldOfView");
  clamp(p.standMaxAngle, -90, 90, "standMaxAngle");
  clamp(p.standMinAngle, -90, p.standMaxAngle, "standMinAngle");
  clamp(p.crouchMaxAngle, -90, 90, "crouchMaxAngle");
  clamp(p.crouchMinAngle, -90, p.crouchMaxAngle, "crouchMinAngle");
  VehicleCameraSettings& v = vehicleCameraSettings;
  // Close to the largest float, so in practice only the lower bound of 0 applies to these two
  // values.
  constexpr float kNoEnd = 3.4e38f;
  clamp(v.distanceToVehicle, 0, kNoEnd, "distanceToVehicle");
  clamp(v.minTouchTime, 0, kNoEnd, "minTouchTime");
  clamp(v.vehiclePitchMinMax.y, -90, 90, "vehiclePitchMinMax.y");
  clamp(v.vehiclePitchMinMax.x, -90, v.vehiclePitchMinMax.y, "vehiclePitchMinMax.x");
  clamp(v.normalVehiclePitch, v.vehiclePitchMinMax.x, v.vehiclePitchMinMax.y, "normalVehiclePitch");
}

void TPSCamera::OnAfterFrame() {
  if (currentState) currentState->OnUpdate();
}

// Once the no-movement state is current, later events such as the end of aiming are ignored.
// noMovementState must be set before the first call: while both pointers were null, this test
// would match and drop the change. Asking for the state that is already current still runs its
// OnExit and OnEnter.
void TPSCamera::ChangeState(CameraState* state) {
  if (currentState == noMovementState) return;
  if (currentState) currentState->OnExit();
  currentState = state;
  state->OnEnter();
}

// Looked up on each call, so a weapon change shows at once; without a player or a weapon in hand
// the default scope is used.
const WeaponScopeSettings& TPSCamera::Scope() const {
  PlayerBehaviour* player = PlayerBehaviour::instance;
  PlayerWeapon* weapon = player ? player->CurrentWeaponBehaviour() : nullptr;
  return weapon ? weapon->ScopeSettings : defaultScope;
}

// ---- events ----------------------------------------------------------------------

void TPSCamera::OnPlayerAimActivated() { ChangeState(playerAimingState); }
void TPSCamera::OnPlayerAimDeactivated() { ChangeState(playerState); }
void TPSCamera::OnPlayerGetInVehicle() { ChangeState(vehicleState); }
void TPSCamera::OnPlayerGetOutVehicle() { ChangeState(playerState); }
void TPSCamera::OnPlayerDied() { ChangeState(noMovementState); }

// Crouch and stand share one sequence id, so the newer move ends the older and they never pull the
// pivot together. The target is built from the cached rest position, not the current one: with
// rest height 1.6 and offset -0.4, repeated crouches all end at 1.2.
void TPSCamera::OnPlayerCrouch() {
  if (!pivot) return;
  KillSequence(CrouchSequenceID, false);
  Sequence({bl::Tweens::Current()
                .MoveLocal(*pivot, cachedPivotLocalPos + playerCameraSettings.crouchPivotPositionOffset, 0.6f)
                .Curve(bl::Ease::SineIn)})
      .Id(CrouchSequenceID);
}

void TPSCamera::OnPlayerStand() {
  if (!pivot) return;
  KillSequence(CrouchSequenceID, false);
  Sequence({bl::Tweens::Current().MoveLocal(*pivot, cachedPivotLocalPos, 0.6f).Curve(bl::Ease::SineIn)})
      .Id(CrouchSequenceID);
}

void TPSCamera::OnPlayerFire() {
  PlayerBehaviour* player = PlayerBehaviour::instance;
  PlayerWeapon* weapon = player ? player->CurrentWeaponBehaviour() : nullptr;
  if (!weapon) return;  // only a weapon in hand fires
  FireCameraShake(*weapon);
  FireCameraDeviation(*weapon);
}

void TPSCamera::FireCameraShake(const PlayerWeapon& weapon) {
  // A shot fired while a shake is still running adds no second one; that shake plays to its end
  // and brings the lens back to no roll.
  if (!cameraTransform || ContainsSequence(FireShakeSequenceID)) return;
  float roll = ShakeRoll(bl::Random::Range(0, 100), weapon.CameraShakeForce);
  // The roll out and the roll back each take half the shot interval: a ShootFrequency of 0.2 gives
  // 0.1 s each way.
  float half = weapon.ShootFrequency * 0.5f;
  bl::Tweens& tweens = bl::Tweens::Current();
  Sequence({tweens.RotateLocal(*cameraTransform, bl::Quaternion::Euler(0, 0, roll), half).Curve(bl::Ease::SineOut),
            tweens.RotateLocal(*cameraTransform, bl::Quaternion::Identity(), half).Curve(bl::Ease::SineIn)})
      .Id(FireShakeSequenceID);
}

// The sideways kick is symmetric, so DeviationAlongX 2 draws from -2 to 2, while the pitch kick
// has its own minimum and maximum and may go one way only. Kicks apply just in the on-foot and
// aiming states; in the others the drawn values are dropped.
void TPSCamera::FireCameraDeviation(const PlayerWeapon& weapon) {
  float pitchKick = bl::Random::Range(weapon.MinDeviationAlongY, weapon.MaxDeviationAlongY);
  float yawKick = bl::Random::Range(-weapon.DeviationAlongX, weapon.DeviationAlongX);
  CameraOnFootSteps* steps = nullptr;
  if (currentState == playerState) steps = playerState;
  if (currentState == playerAimingState) steps = playerAimingState;
  if (!steps) return;
  steps->RotateCameraRig(yawKick);
  steps->RotatePlayerPivot(pitchKick);
  steps->UpdatePlayerRotation();
}

}  // namespace Brassfire

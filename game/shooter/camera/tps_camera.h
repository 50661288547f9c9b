// TPSCamera: the shooting phase's one camera, over the officer's shoulder.
//
// A chain of four objects, each the child of the one before:
//   rig        this object: stands on the player, its yaw is the heading
//   pivot      its pitch is the view's; its position the shoulder point
//   container  the lens offset behind the pivot, pulled in at walls
//   lens       carries the Camera; rolled by the fire shake
//
// A state machine picks what happens after each frame:
//   on foot    1. the rig goes to the player; 2. turn input yaws the rig;
//              3. pitch input moves the pitch target within the stance's
//              limits and the pivot eases there (dt x 14); 4. the player
//              turns to the heading; 5. a 0.1 m sphere cast from the pivot
//              towards the lens pulls the lens in front of a wall at once,
//              and lets it back (dt x 100) once clear; 6. the field of view
//              eases back to normal (dt x 12).
//   aiming     the same 1-5 towards the scope's lens offset, entered with
//              0.1 s tweens to the scope's offset and field of view ("aimS").
//              Without a weapon in hand the default scope frames the view.
//   driving    the rig rides on the car (its pitch and roll too), the pivot
//              at the car's origin; 1. turn input restarts the idle clock;
//              2. within minTouchTime of the last input the input orbits
//              the view (pitch within vehiclePitchMinMax), else it settles
//              behind the car at normalVehiclePitch (dt x 8); 3. the lens
//              sits distanceToVehicle behind the pivot, pulled in front of
//              scenery at once, else easing out (dt x 14); 4. the field of
//              view eases to the driving one (dt x 2).
//   dead       nothing moves any more; final.
//   from \ on  AimActivated AimDeactivated GetInVehicle GetOutVehicle Died
//   any        aiming       on foot       driving      on foot       dead
// (a state is left and entered again when the event asks for it anew;
// dead stays dead). Crouch and stand tween the pivot down and back up
// ("crouch"); a shot rolls the lens there and back ("fireSh", never two at
// once) and kicks the heading and pitch on foot and while aiming.
#pragma once

#include <memory>

#include "engine/math/math.h"
#include "game/framework/base.h"
#include "game/shooter/camera/camera_settings.h"
#include "game/shooter/player/player_weapon.h"

namespace bl {
class Camera;
class GameObject;
class Transform;
}  // namespace bl

namespace Brassfire {

class TPSCamera : public Korvel::Core::Base {
 public:
  static constexpr const char* CrouchSequenceID = "crouch";
  static constexpr const char* FireShakeSequenceID = "fireSh";

  class CameraState {
   public:
    explicit CameraState(TPSCamera* owner) : tpsCamera(owner) {}
    virtual ~CameraState() = default;
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnUpdate() {}

   protected:
    TPSCamera* tpsCamera;
  };

  // What on foot and aiming share: following, turning, keeping out of walls.
  class CameraOnFootSteps : public CameraState {
   public:
    using CameraState::CameraState;
    void UpdateCameraRigPosition();
    void RotateCameraRig(float delta);
    void RotatePlayerPivot(float delta);
    void UpdatePlayerRotation();
    // Pulls the lens in front of a wall between it and the pivot, else lets
    // it back to `restLocalPosition`.
    void CheckWallLayers(bl::Vector3 restLocalPosition);
    bl::Vector3 pivotCurrentLocalRotation{};

   protected:
    void TakePivotRotation();
  };

  class CameraPlayerState : public CameraOnFootSteps {
   public:
    CameraPlayerState(TPSCamera* owner, bl::Vector3 restContainer)
        : CameraOnFootSteps(owner), cachedContainerLocalPos(restContainer) {}
    void OnEnter() override;
    void OnUpdate() override;
    void UpdateFOV();
    bl::Vector3 cachedContainerLocalPos;
  };

  class CameraPlayerAimingState : public CameraOnFootSteps {
   public:
    static constexpr const char* StartMovementSequence = "aimS";
    using CameraOnFootSteps::CameraOnFootSteps;
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;
  };

  class CameraVehicleState : public CameraState {
   public:
    using CameraState::CameraState;
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;
    void UpdateTouchTime();
    void RotateVehiclePivot();
    void CheckWallVehicle();
    void UpdateFOV();

    bl::GameObject* vehicle = nullptr;  // the driven car
    bl::Vector3 currentPivotRotation{};
    bl::Vector3 cachedPivotLocalPos{};
    float nonTouchTime = 0;  // seconds since the last turn input
  };

  // The player is dead: the view keeps its last pose.
  class NoMovementState : public CameraState {
   public:
    using CameraState::CameraState;
  };

  bl::Transform* target = nullptr;  // the player
  bl::Transform* pivot = nullptr;
  bl::Transform* cameraContainer = nullptr;
  bl::Transform* cameraTransform = nullptr;
  PlayerCameraSettings playerCameraSettings;
  VehicleCameraSettings vehicleCameraSettings;
  // Frames the aiming view while no weapon is in hand: its CameraPosition
  // (an object beside the container) and field of view.
  WeaponScopeSettings defaultScope;

  void Validate() override;
  void OnCreate() override;
  void OnDestroy() override;
  void OnAfterFrame() override;

  void ChangeState(CameraState* state);
  CameraState* CurrentState() const { return currentState; }
  CameraPlayerState* PlayerState() const { return playerState; }
  CameraPlayerAimingState* AimingState() const { return playerAimingState; }
  CameraVehicleState* VehicleState() const { return vehicleState; }
  NoMovementState* DeadState() const { return noMovementState; }
  bl::Camera* GetCamera() const { return _camera; }
  bl::Vector3 CachedPivotLocalPos() const { return cachedPivotLocalPos; }

  void OnPlayerAimActivated();
  void OnPlayerAimDeactivated();
  void OnPlayerGetInVehicle();
  void OnPlayerGetOutVehicle();
  void OnPlayerCrouch();
  void OnPlayerStand();
  void OnPlayerFire();
  void OnPlayerDied();

  void FireCameraShake(const PlayerWeapon& weapon);
  void FireCameraDeviation(const PlayerWeapon& weapon);
  // The roll of a shake for a draw of 0..99: 51..99 rolls one way, 0..50 the other.
  static float ShakeRoll(int draw, float force) { return draw > 50 ? force : -force; }
  // The scope framing the aiming view: the weapon's in hand, else the default.
  const WeaponScopeSettings& Scope() const;

 private:
  void Subscribe(bool on);

  bl::Camera* _camera = nullptr;
  bl::Vector3 cachedPivotLocalPos{};
  CameraPlayerState* playerState = nullptr;
  CameraPlayerAimingState* playerAimingState = nullptr;
  CameraVehicleState* vehicleState = nullptr;
  NoMovementState* noMovementState = nullptr;
  CameraState* currentState = nullptr;
  std::unique_ptr<CameraState> owned_[4];
};

}  // namespace Brassfire

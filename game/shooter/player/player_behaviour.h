// PlayerBehaviour: the officer on foot in the shooting phase.
//
// One component on the character, beside its CharacterMover; the animator
// sits on the character's model below it. It reads the input model every
// frame and takes the jump and crouch requests off the bus.
//
// Each frame, in this order:
//   1. Ground check: a sphere of the capsule's radius cast down from one
//      metre above the feet, 0.6 capsule heights far, against scenery and
//      vehicles; writes "IsGrounded" and "IsJumping".
//   2. Walk: forward and strafe move towards the stick by at most 15 per
//      second; written to "Forward" and "Strafe".
//   3. Run: the run flag, unless reloading, throwing, firing, jumping,
//      crouching or aiming; armed, the stick must also point forward (> 0.3).
//   4. Gravity: 50 down while grounded (it keeps the feet on the ground);
//      leaving the ground starts the fall at 1.2, growing 9.81 per second;
//      a jump pushes up at JumpSpeed for JumpTime instead.
//   5. Horizontal move: the stick direction, normalised, times the speeds of
//      the stance (AirSpeed in the air), in the character's own frame. The
//      camera turns the character; nothing here does.
// After the frame, the spine turns to LookAt while a weapon is held ready;
// in the IK pass the left hand takes the weapon's grip.
//
// Not alive or driving: none of the steps run and jump and crouch requests
// are ignored. Firing, reloading, weapon changes, health and death come with
// the armed player, vehicles with theirs; their handlers are subscribed here
// already and marked where they are empty.
#pragma once

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "game/framework/base.h"
#include "game/shooter/player/player_settings.h"

namespace bl {
class Animator;
class CharacterMover;
class GameObject;
}  // namespace bl

namespace Brassfire {

class AbstractGrenade;
class PlayerWeapon;
class Vehicle;

class PlayerBehaviour : public Korvel::Core::Base {
 public:
  // The one player, set when created.
  static inline PlayerBehaviour* instance = nullptr;
  static PlayerBehaviour* GetInstance() { return instance; }

  bool IsAlive = true;
  bool IsAiming = false, IsThrowingGrenade = false, IsFire = false, IsReloading = false, IsSwapingWeapon = false,
       IsUnarmedMode = false, IsDrivingVehicle = false;
  bool IsRunning = false, IsCrouching = false, IsJumping = false, IsGrounded = false;
  Vehicle* DrivingVehicle = nullptr;

  static constexpr float MaxHP = 1000;
  float hp = 1000;
  int CurrentWeaponIndex = -1;
  int MaxWeaponCount = PlayerWeaponSettings::kSlots;
  bl::Vector3 FirePoint{};
  bl::GameObject* FireHitObject = nullptr;

  PlayerWeaponSettings weaponSettings;
  PlayerGrenadeSettings grenadeSettings;
  PlayerSounds sounds;
  PlayerSettingsIK IkSettings;
  PlayerCrouchSettings crouchSettings;
  PlayerMovementSettings movementSettings;
  PlayerAnimationParameters animationsParameters;

  PlayerWeapon* CurrentWeaponBehaviour() const { return weaponSettings.CurrentWeapon; }

  // Clamps the settings a level builder may have got wrong, one error line each.
  void Validate() override;

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnAfterFrame() override;

  // Requests.
  void OnJumpRequested();
  void OnCrouchRequested();
  void OnFireRequested();
  void OnReloadRequested();
  void OnSwapWeaponRequested(int weaponIndex);
  void OnDropWeaponRequested(int weaponIndex);
  void OnGrenadeStartThrowRequest();
  void OnGrenadeFinishThrowRequest();
  void OnAimActivateRequested();
  void OnPlayerGetInVehicle();
  void OnPlayerGetOutVehicle();

  void Crouch();
  void Stand();
  // Only when grounded and no jump is pushing already.
  void CharacterControllerJump();
  void ActivateAiming();
  void DeactivateAiming();

  // The grenade (player_behaviour_grenade.cpp): taken in hand on the start
  // request, thrown by the throw clip's "GrenadeStartFlying" event, done at
  // its "GrenadeThrown".
  void GrenadeStartThrow();
  void GrenadeFinishThrow();
  void GrenadeStartFlying();
  void GrenadeThrown();
  // The main camera's forward x 10, plus 7 up.
  bl::Vector3 GetGreandeVelocity() const;
  // The grenade in hand or in flight; null once it has gone off.
  AbstractGrenade* CurrentGrenade() const;

  // Clip events of the jump.
  void StartJumping() { IsJumping = true; }
  void FinishedJumping() { IsJumping = false; }
  void LandSound() { sounds.PlaySound(sounds.LandSound); }

  // Steps of the frame, in their order.
  void UpdateGroundCheck();
  void UpdateWalk();
  void UpdateRun();
  void UpdateGravity();
  void UpdateMovementSpeed();
  void UpdateSpineIK();
  void UpdateLeftHandIK();

  // Tests and the trace: the fall speed and the jump push in force.
  float Gravity() const { return _gravity; }
  bool JumpTriggered() const { return _jumpingTriggered; }
  float Forward() const { return _forward; }
  float Strafe() const { return _strafe; }
  bl::CharacterMover* Controller() const { return characterController_; }
  bl::Animator* GetAnimator() const { return animator_; }

 private:
  bl::Routine StopJump();
  void ResizeNow();
  void TakeRootMotion();
  void Subscribe(bool on);
  void RegisterClipEvents();
  void RegisterGrenadeClipEvents();
  // One "player" trace line: where he is and what he does.
  void TracePose(const char* on) const;

  float _forward = 0, _strafe = 0;
  float _movementLerpSpeed = 15;
  bool _jumpingTriggered = false;
  bool _resetGravity = false;
  float _gravity = 0;
  float _baseGravity = 50;
  float _resetGravityValue = 1.2f;
  float _gravityModifier = 9.81f;
  float _characterControllerInitialHeight = 2;
  bl::Vector3 _characterControllerInitialCenter{};

  bl::CharacterMover* characterController_ = nullptr;
  bl::Animator* animator_ = nullptr;
  bl::Ref<AbstractGrenade> _currentGrenade;
  float traceClock_ = 0;
  bool wasGrounded_ = false;
};

}  // namespace Brassfire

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
// Then the aim point: a ray from the main camera through the screen centre
// against shootingLayers gives FirePoint and FireHitObject (nothing hit:
// the LookAt point and no object).
//
// Not alive or driving: none of the steps run and jump and crouch requests
// are ignored. Getting into a car (player_behaviour_vehicle.cpp) ends
// aiming, puts the weapon away and takes his capsule out of the world;
// getting out brings both back, the capsule two physics steps later.
//
// Armed (player_behaviour_combat.cpp): an inventory of 8 slots of weapons
// that are his children, one in hand or none. Requests come off the bus and
// are ignored when they do not fit (dead, reloading, swapping, driving...);
// results go back on it. Swapping plays the change clip, whose UnequipEvent
// swaps the visible weapon; dropping puts the weapon 3 m ahead at once.
// Damage clamps hp to 0..1000; at 0 he dies, and in a chase level the
// level fails (a range without a level controller only sees him die).
//
// Grenades (player_behaviour_grenade.cpp): the start request takes one in
// hand (its fuse runs from then) and shows the arc; the finish request plays
// the throw clip, whose release event throws it with GetGreandeVelocity.
// A grenade going off within 2 m kills him.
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
class EnemyBullet;
class ZombieBehaviour;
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

  // The stored menu weapon ("Weapon"): taken in hand once, before the
  // player's first frame, by the component that owns this helper.
  class SelectMenuWeaponUtil {
   public:
    explicit SelectMenuWeaponUtil(PlayerBehaviour* player) : player_(player) {}
    void SelectMenuWeapon();

   private:
    PlayerBehaviour* player_;
  };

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

  // Combat.
  void Fire();
  void Reload();
  void SetCurrentWeapon(int weaponIndex);
  void ChangeWeaponUtility(bool hideWeapon);
  void ChangeWeaponUtility2_My(bool hideWeapon) { ChangeWeaponUtility(hideWeapon); }
  void DropWeapon(int dropWeaponIndex);
  bool CanPickUpWeapon() const;
  void PickUpWeapon(PlayerWeapon* newWeapon);
  float GetMaxHP() const { return MaxHP; }
  float GetCurrentHP() const { return hp; }
  void OnBulletHit(EnemyBullet* bullet);
  // A zombie's blow reached him: he loses its damage.
  void OnZombieHit(ZombieBehaviour* zombie);
  void DecreaseHP(float deltaHP) { AddDeltaHP(-deltaHP); }
  void IncreaseHP(float deltaHP) { AddDeltaHP(deltaHP); }
  void AddDeltaHP(float deltaHP);
  void Die();
  // How far the enemies hear him.
  float GetNoise() const;
  float Noise() const { return GetNoise(); }

  // Clip events of the reload and the weapon change.
  void FinishedReloading();
  void StartChangingWeapon() { IsSwapingWeapon = true; }
  void UnequipEvent();
  void FinishChangingWeapon() { IsSwapingWeapon = false; }

  // Grenades.
  void GrenadeStartThrow();
  void GrenadeFinishThrow();
  void GrenadeStartFlying();
  void GrenadeThrown();
  // The main camera's forward x 10, plus 7 up.
  bl::Vector3 GetGreandeVelocity() const;
  // The grenade in hand or in flight; null once it has gone off.
  AbstractGrenade* CurrentGrenade() const;
  // A blast: within 2 m he dies outright; further off nothing happens.
  void OnGrenadeHit(AbstractGrenade* grenade);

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
  void UpdateFirePoint();

  // Tests and the trace: the fall speed and the jump push in force.
  float Gravity() const { return _gravity; }
  bool JumpTriggered() const { return _jumpingTriggered; }
  float Forward() const { return _forward; }
  float Strafe() const { return _strafe; }
  bl::CharacterMover* Controller() const { return characterController_; }
  bl::Animator* GetAnimator() const { return animator_; }

 private:
  bl::Routine StopJump();
  bl::Routine FireFlag();
  void InitWeapons();
  void RegisterCombatClipEvents();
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
  bl::RoutineId fireFlag_{};
  PlayerWeapon* reloadingWeapon_ = nullptr;
  bl::Ref<AbstractGrenade> _currentGrenade;
  float traceClock_ = 0;
  bool wasGrounded_ = false;
};

}  // namespace Brassfire

// The records of the player's settings, as set on the character in the scene.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "game/shooter/layers_and_surfaces.h"

namespace bl {
class AudioSource;
class GameObject;
class Transform;
}  // namespace bl

namespace Brassfire {

class PlayerWeapon;

struct PlayerMovementSettings {
  float AirSpeed = 5;            // horizontal speed in the air
  float JumpSpeed = 8;           // upward speed while the jump pushes
  float JumpTime = 0.25f;        // seconds the push lasts
  bool ApplyRootMotion = false;  // the clips move the body instead of the code
  float ForwardSpeed = 4;
  float StrafeSpeed = 4;         // walking or running
  float SprintSpeed = 7;
  float CrouchForwardSpeed = 2.5f;
  float CrouchStrafeSpeed = 2.5f;
};

struct PlayerCrouchSettings {
  float CharacterHeightCrouching = 1.2f;
  bl::Vector3 CharacterCenterCrouching{0, 0.6f, 0};
};

struct PlayerSettingsIK {
  bl::GameObject* LookAt = nullptr;  // what the spine turns to; the aim point when nothing is hit
  bl::Transform* Spine = nullptr;
  bl::Vector3 SpineRotation{};       // Euler correction after turning, when not aiming
};

// Clips are names of generated clips; an empty or unknown name is "not set".
struct PlayerSounds {
  bl::AudioSource* AudioSource = nullptr;
  std::string JumpSound, LandSound, ZoomInSound, ZoomOutSound, ChangeWeaponSound, HitSound;

  // Cuts whatever the source played; a missing clip is logged and not played.
  void PlaySound(const std::string& clip) const;
};

// The animator's parameter names.
struct PlayerAnimationParameters {
  std::string verticalMovementFloat = "Forward";
  std::string horizontalMovementFloat = "Strafe";
  std::string runBool = "IsRun";
  std::string weaponInt = "WeaponMode";
  std::string changeWeaponTrigger = "ChangeWeapon";
  std::string aimingBool = "IsAiming";  // a weapon held ready, not the aiming mode
  std::string reloadTrigger = "Reload";
  std::string jumpBool = "IsJumping";
  std::string groundedBool = "IsGrounded";
  std::string crouchBool = "IsCrouch";
  std::string standGrenadeTrigger = "StandGrenade";
  std::string standThrowGrenadeTrigger = "ThrowGrenade";
  std::string vehicleBool = "InVehicle";
  std::string dieTrigger = "Died";
};

// The inventory; filled and used by the armed player.
struct PlayerWeaponSettings {
  static constexpr int kSlots = 8;
  uint32_t shootingLayers = ShooterLayers::AimRay;
  PlayerWeapon* CurrentWeapon = nullptr;  // the weapon in hand
  std::array<PlayerWeapon*, kSlots> AllWeapons{};
};

// The grenade the player throws.
struct PlayerGrenadeSettings {
  bl::ObjectTemplate GrenadeTemplate;           // none: no grenades
  bl::Transform* GrenadePosition = nullptr;     // where it appears in the hand
  bl::Transform* GrenadeArmParent = nullptr;    // what holds it until the throw
};

}  // namespace Brassfire

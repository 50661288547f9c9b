// PlayerWeapon: one firearm the officer can carry.
//
// For now it holds what the player's body and the camera read from the
// weapon in hand: where the left hand grips it, how its scope frames the
// view, and how hard each shot rolls and kicks the camera. Firing,
// magazines and the scope pose come with the armed player.
#pragma once

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "game/framework/base.h"

namespace Brassfire {

struct WeaponScopeSettings {
  bool IsAimingAvailable = true;
  float FieldOfView = 50;                 // camera field of view while aiming
  bl::Vector3 PlayerSpineRotation{};      // spine correction while aiming
  bl::GameObject* CameraPosition = nullptr;  // its local position is the lens offset while aiming
  bool IsFPS = true;                      // aiming moves the weapon into a first-person pose
};

class PlayerWeapon : public Korvel::Core::Base {
 public:
  float ShootFrequency = 0.14f;  // seconds between shots
  float MinDeviationAlongY = 0.1f;
  float MaxDeviationAlongY = 0.3f;
  float DeviationAlongX = 0.1f;
  float CameraShakeForce = 3;  // roll of the view per shot, degrees
  bl::GameObject* LeftHandIk = nullptr;  // left-hand grip point
  WeaponScopeSettings ScopeSettings;
};

}  // namespace Brassfire

// The soldier's settings records, as a level builder fills them in.
//
//   EnemyVisionSettings      eyes: half-angle of the view cone, eye point, what the sight line hits
//   EnemyPatrollingSettings  the patrol route (WaypointBase, waypoint.h), walked in order and repeated
//   EnemyWeaponSettings      the gun, and how long before each shot the aim stops following the player
//   EnemyDeathSettings       ragdoll or death clip, how long the body stays, items dropped
//   EnemySettingsIK          the spine bone turned at the aim point, and a correction after it
//   EnemyAIBehaviour         standing or strafing while attacking; searching or not
//   EnemyAnimationParameters the animator's parameter names (fixed)
#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "game/shooter/enemies/waypoint.h"
#include "game/shooter/layers_and_surfaces.h"

namespace bl {
class GameObject;
class Transform;
}  // namespace bl

namespace Brassfire {

class EnemyWeapon;

enum class AttackMotion { None = 0, Strafe = 1 };
enum class SearchSettings { None = 0, Search = 1 };

struct EnemyVisionSettings {
  float fov = 80;  // degrees either side of straight ahead
  bl::GameObject* VisionPosition = nullptr;
  uint32_t VisionLayers = 1;  // builders set ShooterLayers::EnemyVision
};

struct EnemyPatrollingSettings {
  std::vector<WaypointBase> Waypoints;
};

struct EnemyWeaponSettings {
  EnemyWeapon* Weapon = nullptr;
  float TimeBeforeShot = 0.1f;  // seconds
};

struct EnemyDeathSettings {
  bool IsRagdolled = false;
  float EnemyDieTime = 20;  // seconds until the body and the dropped items go
  std::vector<bl::GameObject*> Items;  // each with a rigid body
};

struct EnemySettingsIK {
  bl::Transform* Spine = nullptr;
  bl::Vector3 SpineRotation{};  // Euler degrees, in the spine's own space
};

struct EnemyAIBehaviour {
  Brassfire::AttackMotion AttackMotion = AttackMotion::None;
  Brassfire::SearchSettings SearchSettings = SearchSettings::Search;
};

struct EnemyAnimationParameters {
  const std::string ForwardHash = "Forward";  // 1 walking forward, 0 standing
  const std::string StrafeHash = "Strafe";    // -1 / 1 sideways, 0 none
  const std::string DieHash = "Die";          // trigger of the death clip
};

}  // namespace Brassfire

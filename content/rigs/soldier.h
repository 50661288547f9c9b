// The armed soldier of the shooting phase, on the humanoid rig.
//
//   Soldier_<name> (layer "Enemy"): CharacterMover 1.8 x 0.35 m, the rig's
//       Animator (Forward x Strafe walking, the rifle held ready above the
//       waist), NavAgent, EnemyBehaviour, EnemyHealthBar, EnemyBehaviourDebug
//     Hips ... Head - Eyes (the sight line's start) - Helmet (dropped on death)
//       the rig's bones carry the ragdoll's bodies and the hit zones, on
//       "HitZone": the head an EnemyDamagableHead, the rest EnemyDamagable
//     WeaponHand - Rifle (EnemyWeapon, its shot's AudioSource; dropped on
//       death) - Muzzle (spawn point and flash)
//     Blood   the particles replayed where a bullet strikes
//     HealthBar   the bar's holder, 2.25 m up: a canvas in the world with
//       the bar's back and its red fill
//   Route_<name>: the patrol stops (Waypoint), when the soldier has a route
//
// The helmet and the rifle are on "HitZone" without a zone: the soldier's
// own capsule passes them, a player's bullet stops at them and does no
// harm, and lying on the ground they are in nobody's way.
#pragma once

#include <string>
#include <vector>

#include "content/rigs/character_rig.h"
#include "content/rigs/ragdoll.h"
#include "engine/core/game_object.h"
#include "game/shooter/enemies/enemy_settings.h"

namespace Brassfire {
class EnemyBehaviour;
class EnemyHealthBar;
class EnemyWeapon;
}  // namespace Brassfire

namespace content {

// Damage per zone, times the bullet's own.
inline constexpr float kHeadMultiplier = 3.0f;
inline constexpr float kTorsoMultiplier = 1.0f;  // hips, spine, chest
inline constexpr float kLimbMultiplier = 0.6f;   // arms, hands, legs, feet

struct SoldierStop {
  bl::Vector3 at;
  float wait = 0;  // seconds
};

struct SoldierPlan {
  std::string name;
  bl::Vector3 feet{};
  float yaw = 0;
  std::vector<SoldierStop> route;  // empty: stands where he is
  Brassfire::AttackMotion attack = Brassfire::AttackMotion::None;
  Brassfire::SearchSettings search = Brassfire::SearchSettings::Search;
  bool ragdoll = true;
  // Each shot; an empty template fires nothing (the gun still sounds).
  bl::ObjectTemplate bullet;
};

struct Soldier {
  bl::GameObject* root = nullptr;
  Brassfire::EnemyBehaviour* enemy = nullptr;
  Brassfire::EnemyWeapon* weapon = nullptr;
  Brassfire::EnemyHealthBar* bar = nullptr;
  CharacterRig rig;
  BoneBodies bodies;
};

Soldier BuildSoldier(const SoldierPlan& plan);
// The same soldier on an object already made (a template's fresh root).
Soldier BuildSoldierOn(bl::GameObject& root, const SoldierPlan& plan);


}  // namespace content

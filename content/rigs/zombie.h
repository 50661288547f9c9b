// The zombie of the shooting phase, on the humanoid rig.
//
//   Zombie_<name> (layer "Enemy"): CharacterMover 1.8 x 0.35 m, the rig's
//       Animator (a hunched stand, a shamble with the arms out, a lurching
//       run, the two-armed blow that raises OnAttack as the arms come down),
//       NavAgent, ZombieBehaviour, ZombieHealthBar, ZombieBehaviourDebug,
//       the growl and the blow's AudioSource
//     Hips ... Head - Eyes (the sight line's start)
//       the rig's bones carry the hit zones, on "HitZone": the head a
//       ZombieDamagableHead, the rest ZombieDamagable, weighed as a soldier's
//     Blood   the particles replayed where a bullet strikes
//     HealthBar   the soldier's bar, 2.25 m up
//   Route_<name>: the patrol stops (Waypoint), when the zombie has a route
// Grey-green skin, a torn rust-brown shirt and mud-brown trousers.
#pragma once

#include <string>
#include <vector>

#include "content/rigs/character_rig.h"
#include "content/rigs/ragdoll.h"
#include "content/rigs/soldier.h"
#include "engine/core/game_object.h"

namespace Brassfire {
class ZombieBehaviour;
class ZombieHealthBar;
}  // namespace Brassfire

namespace content {

struct ZombiePlan {
  std::string name;
  bl::Vector3 feet{};
  float yaw = 0;
  std::vector<SoldierStop> route;  // empty: stands where it is
};

struct Zombie {
  bl::GameObject* root = nullptr;
  Brassfire::ZombieBehaviour* zombie = nullptr;
  Brassfire::ZombieHealthBar* bar = nullptr;
  CharacterRig rig;
  BoneBodies bodies;
};

Zombie BuildZombie(const ZombiePlan& plan);
// The same zombie on an object already made (a template's fresh root).
Zombie BuildZombieOn(bl::GameObject& root, const ZombiePlan& plan);

}  // namespace content

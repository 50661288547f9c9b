// Character rigs built from primitives: a bone tree of child objects that the
// humanoid controllers pose, and the controllers themselves.
//
//   Character (the object passed in, gets the Animator)
//     Hips
//       Spine - Chest - Head
//                     - LeftUpperArm - LeftForearm - LeftHand
//                     - RightUpperArm - RightForearm - RightHand - WeaponHand
//       LeftUpLeg - LeftLeg - LeftFoot
//       RightUpLeg - RightLeg - RightFoot
//
// Clips: idle, a walking stride in each of eight directions, run, crouch,
// jump, aim, reload, change weapon, grenade hold, throw, die, drive, zombie
// walk, run and attack; they raise the events the game's components
// register (PlayFootstepSound, StartJumping, FinishedJumping, LandSound,
// FinishedReloading, StartChangingWeapon, UnequipEvent, FinishChangingWeapon,
// GrenadeStartFlying, GrenadeThrown, OnAttack).
//
// Controllers: the player and the soldier have two layers, locomotion on the
// base layer (walking as a 2D tree over Strafe and Forward) and the weapon
// work on an "UpperBody" layer from the spine up, so a reload or a grenade
// plays while the legs keep walking; the zombie walks and runs in a 1D tree.
//
// Visuals: for each body part the rig makes a child "<Bone>Mesh" object,
// placed and scaled to the part, and hands it to `attachVisual`, which adds
// the renderer; without the hook no mesh objects are made.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/game_object.h"

namespace content {

enum class RigKind { Player, Soldier, Zombie };

struct RigPart {
  enum class Shape { Box, Sphere, Capsule };
  std::string bone;
  Shape shape = Shape::Box;
  bl::Vector3 size{};    // metres
  bl::Vector3 offset{};  // from the bone, in its space
  bl::Color color{};
};

struct RigOptions {
  RigKind kind = RigKind::Player;
  bl::Color skin = bl::Color::Hex(0xd8a27a);
  bl::Color top = bl::Color::Hex(0x1f3a93);     // police blue
  bl::Color bottom = bl::Color::Hex(0x222831);
  std::function<void(bl::GameObject& mesh, const RigPart& part)> attachVisual;
};

struct CharacterRig {
  bl::Animator* animator = nullptr;
  bl::Transform* hips = nullptr;
  bl::Transform* spine = nullptr;
  bl::Transform* chest = nullptr;
  bl::Transform* head = nullptr;
  bl::Transform* leftHand = nullptr;
  bl::Transform* rightHand = nullptr;
  bl::Transform* weaponHand = nullptr;  // where a held weapon is parented
};

// Builds the bone tree under `character`, adds its Animator with the
// controller of `kind` and the IK limbs of both hands and feet.
CharacterRig BuildCharacterRig(bl::GameObject& character, const RigOptions& options = {});

// Body parts and their colours for a rig with these options.
std::vector<RigPart> RigParts(const RigOptions& options);

// An attachVisual that draws each part as its primitive (box, sphere,
// capsule) in its colour, with the material "<materialPrefix><bone>".
std::function<void(bl::GameObject& mesh, const RigPart& part)> PrimitiveParts(std::string materialPrefix);

// Controllers (built once, shared by every rig of the kind).
std::shared_ptr<bl::AnimatorController> PlayerController();
std::shared_ptr<bl::AnimatorController> SoldierController();
std::shared_ptr<bl::AnimatorController> ZombieController();

}  // namespace content

// Bone colliders and ragdolls for the humanoid rig (character_rig.h).
//
// AddBoneColliders gives each body part of the rig a collider of its shape
// and size, on `layer` (the hit zones' own layer, so a line cast on it hits
// the head or a forearm, not the character's capsule). The head, chest, hips
// and the upper and lower limbs each get a kinematic body, so the colliders
// follow the animated pose; the spine rides on the hips, hands on the
// forearms and feet on the shins. A zone's character is found with
// GetComponentInParent from the collider's object.
//
// AddRagdoll adds masses and joints between those bodies (cone-twist at the
// neck, waist, shoulders and hips, hinges at the elbows and knees). To let
// the character fall: disable its animator and make every body in its tree
// non-kinematic; the bodies leave with the velocities the animated pose had
// over the last frames, so a character shot while running falls forwards.
#pragma once

#include <string_view>
#include <vector>

#include "content/rigs/character_rig.h"
#include "engine/physics/physics.h"

namespace content {

struct BoneBodies {
  std::vector<bl::Rigidbody*> bodies;   // parents before children
  std::vector<bl::Collider*> colliders;
  std::vector<bl::Joint*> joints;
  // The collider on the named bone, or null.
  bl::Collider* Zone(std::string_view bone) const;
};

// `character` holds a rig built by BuildCharacterRig.
BoneBodies AddBoneColliders(bl::GameObject& character, int layer);
// Bone colliders with masses (`mass` kg in all) and joints.
BoneBodies AddRagdoll(bl::GameObject& character, int layer, float mass = 75.0f);

}  // namespace content

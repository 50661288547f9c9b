/*
 * Builds a character's skeleton from a table of bones, hangs a visual on each body part and wires
 * up the animator. BuildCharacterRig makes the bones first, since the parts, the returned handles
 * and the IK chains are looked up among them by name. How a part looks is left to the attachVisual
 * callback; PrimitiveParts supplies one that uses plain primitive meshes.
 */
#include "content/rigs/character_rig.h"

#include <unordered_map>

#include "engine/render/mesh_renderer.h"

namespace content {

using bl::GameObject;
using bl::Vector3;
using Shape = RigPart::Shape;

namespace {

struct BoneDef {
  const char* name;
  const char* parent;  // null: the character
  Vector3 position;
};

// Rest pose, 1.8 m tall, facing +z; left is -x.
const BoneDef kBones[] = {
    {"Hips", nullptr, {0, 0.95f, 0}},
    {"Spine", "Hips", {0, 0.12f, 0}},
    {"Chest", "Spine", {0, 0.25f, 0}},
    {"Head", "Chest", {0, 0.33f, 0}},
    {"LeftUpperArm", "Chest", {-0.23f, 0.22f, 0}},
    {"LeftForearm", "LeftUpperArm", {0, -0.3f, 0}},
    {"LeftHand", "LeftForearm", {0, -0.27f, 0}},
    {"RightUpperArm", "Chest", {0.23f, 0.22f, 0}},
    {"RightForearm", "RightUpperArm", {0, -0.3f, 0}},
    {"RightHand", "RightForearm", {0, -0.27f, 0}},
    {"WeaponHand", "RightHand", {0, -0.07f, 0.04f}},
    {"LeftUpLeg", "Hips", {-0.1f, -0.05f, 0}},
    {"LeftLeg", "LeftUpLeg", {0, -0.44f, 0}},
    {"LeftFoot", "LeftLeg", {0, -0.42f, 0}},
    {"RightUpLeg", "Hips", {0.1f, -0.05f, 0}},
    {"RightLeg", "RightUpLeg", {0, -0.44f, 0}},
    {"RightFoot", "RightLeg", {0, -0.42f, 0}},
};

}  // namespace

// Each part names a bone of kBones, and its offset is measured from that bone's joint. A limb is
// centred half its length below the joint: the upper arm, 0.3 long at -0.15, ends at the elbow at
// -0.3. A change to a bone's position there usually needs a matching change here.
std::vector<RigPart> RigParts(const RigOptions& o) {
  return {
      {"Hips", Shape::Box, {0.34f, 0.18f, 0.2f}, {0, 0, 0}, o.bottom},
      {"Spine", Shape::Box, {0.32f, 0.25f, 0.2f}, {0, 0.12f, 0}, o.top},
      {"Chest", Shape::Box, {0.42f, 0.3f, 0.24f}, {0, 0.12f, 0}, o.top},
      {"Head", Shape::Sphere, {0.24f, 0.26f, 0.24f}, {0, 0.12f, 0}, o.skin},
      {"LeftUpperArm", Shape::Capsule, {0.1f, 0.3f, 0.1f}, {0, -0.15f, 0}, o.top},
      {"LeftForearm", Shape::Capsule, {0.09f, 0.27f, 0.09f}, {0, -0.13f, 0}, o.top},
      {"LeftHand", Shape::Box, {0.08f, 0.1f, 0.05f}, {0, -0.05f, 0}, o.skin},
      {"RightUpperArm", Shape::Capsule, {0.1f, 0.3f, 0.1f}, {0, -0.15f, 0}, o.top},
      {"RightForearm", Shape::Capsule, {0.09f, 0.27f, 0.09f}, {0, -0.13f, 0}, o.top},
      {"RightHand", Shape::Box, {0.08f, 0.1f, 0.05f}, {0, -0.05f, 0}, o.skin},
      {"LeftUpLeg", Shape::Capsule, {0.14f, 0.44f, 0.14f}, {0, -0.22f, 0}, o.bottom},
      {"LeftLeg", Shape::Capsule, {0.12f, 0.42f, 0.12f}, {0, -0.21f, 0}, o.bottom},
      {"LeftFoot", Shape::Box, {0.1f, 0.08f, 0.24f}, {0, -0.04f, 0.06f}, bl::Color::Black()},
      {"RightUpLeg", Shape::Capsule, {0.14f, 0.44f, 0.14f}, {0, -0.22f, 0}, o.bottom},
      {"RightLeg", Shape::Capsule, {0.12f, 0.42f, 0.12f}, {0, -0.21f, 0}, o.bottom},
      {"RightFoot", Shape::Box, {0.1f, 0.08f, 0.24f}, {0, -0.04f, 0.06f}, bl::Color::Black()},
  };
}

std::function<void(GameObject& mesh, const RigPart& part)> PrimitiveParts(std::string materialPrefix) {
  // The function keeps its own copy of the prefix, so it can outlive this call.
  return [prefix = std::move(materialPrefix)](GameObject& mesh, const RigPart& part) {
    auto* r = mesh.AddComponent<bl::MeshRenderer>();
    r->mesh = part.shape == Shape::Box      ? bl::PrimitiveMesh::Cube
              : part.shape == Shape::Sphere ? bl::PrimitiveMesh::Sphere
                                            : bl::PrimitiveMesh::Capsule;
    // The bone name keeps material names apart within a rig: prefix "a_" gives "a_Head" and
    // "a_Chest". Two rigs with the same prefix get the same names.
    r->SetMaterial({prefix + part.bone, part.color, ""});
  };
}

CharacterRig BuildCharacterRig(GameObject& character, const RigOptions& options) {
  std::unordered_map<std::string, bl::Transform*> bones;
  for (const BoneDef& b : kBones) {
    GameObject* bone = GameObject::Create(b.name, b.parent ? bones.at(b.parent)->gameObject : &character);
    bone->transform.SetLocalPosition(b.position);
    // The layer is copied at build time, so set the character's layer before the call.
    bone->layer = character.layer;
    bones[b.name] = &bone->transform;
  }
  // Without a callback the rig is bones and animator only.
  if (options.attachVisual) {
    for (const RigPart& part : RigParts(options)) {
      // The visual gets its own child object so that the scale below stretches only the mesh and
      // not the bones further down the chain.
      GameObject* mesh = GameObject::Create(part.bone + "Mesh", bones.at(part.bone)->gameObject);
      mesh->transform.SetLocalPosition(part.offset);
      mesh->transform.SetLocalScale(part.size);
      mesh->layer = character.layer;
      options.attachVisual(*mesh, part);
    }
  }

  // Unlike at() above, operator[] gives a null transform for a misspelt name instead of throwing.
  CharacterRig rig;
  rig.hips = bones["Hips"];
  rig.spine = bones["Spine"];
  rig.chest = bones["Chest"];
  rig.head = bones["Head"];
  rig.leftHand = bones["LeftHand"];
  rig.rightHand = bones["RightHand"];
  rig.weaponHand = bones["WeaponHand"];
  rig.animator = character.AddComponent<bl::Animator>();
  // There is no default case: a new RigKind needs its own line here, or its animator gets no
  // controller.
  switch (options.kind) {
    case RigKind::Player: rig.animator->SetController(PlayerController()); break;
    case RigKind::Soldier: rig.animator->SetController(SoldierController()); break;
    case RigKind::Zombie: rig.animator->SetController(ZombieController()); break;
  }
  using bl::IKGoal;
  // Each chain runs from the upper joint through the middle one to the end. WeaponHand is a child
  // of RightHand, so it follows that hand without a chain of its own.
  rig.animator->SetIKBones(IKGoal::LeftHand, bones["LeftUpperArm"], bones["LeftForearm"], bones["LeftHand"]);
  rig.animator->SetIKBones(IKGoal::RightHand, bones["RightUpperArm"], bones["RightForearm"], bones["RightHand"]);
  rig.animator->SetIKBones(IKGoal::LeftFoot, bones["LeftUpLeg"], bones["LeftLeg"], bones["LeftFoot"]);
  rig.animator->SetIKBones(IKGoal::RightFoot, bones["RightUpLeg"], bones["RightLeg"], bones["RightFoot"]);
  return rig;
}

}  // namespace content

/*
 * Turns a built humanoid rig into hit zones, or into a ragdoll ready to fall, through one shared
 * Build. It first puts a kinematic body on each bone of kBodies it finds, then adds colliders for
 * the rig's parts, and for a ragdoll finally joins each body to the nearest one above. The joints
 * must come last, because BodyAbove looks for bodies the first pass attached. Bones are matched by
 * object name.
 */
#include "content/rigs/ragdoll.h"

#include <algorithm>

#include "engine/core/log.h"

namespace content {

using bl::GameObject;
using bl::Rigidbody;
using bl::Transform;
using bl::Vector3;

namespace {

enum class Link { None, Cone, Hinge };

// The bones that carry a body, parents first. Limits in degrees: a cone's
// swing and twist, a hinge's range about x (+x swings a hanging limb
// backwards, so knees bend to +x and elbows to -x).
struct BodyDef {
  const char* bone;
  float massShare;
  Link link;
  Vector3 axis;
  float a, b;
};
// Row order becomes the order of BoneBodies::bodies, so a new bone belongs after the one it hangs
// from.
const BodyDef kBodies[] = {
    {"Hips", 0.22f, Link::None, {}, 0, 0},
    {"Chest", 0.22f, Link::Cone, {0, 1, 0}, 25, 15},
    {"Head", 0.08f, Link::Cone, {0, 1, 0}, 40, 40},
    {"LeftUpperArm", 0.035f, Link::Cone, {0, -1, 0}, 80, 40},
    {"LeftForearm", 0.03f, Link::Hinge, {1, 0, 0}, -140, 5},
    {"RightUpperArm", 0.035f, Link::Cone, {0, -1, 0}, 80, 40},
    {"RightForearm", 0.03f, Link::Hinge, {1, 0, 0}, -140, 5},
    {"LeftUpLeg", 0.1f, Link::Cone, {0, -1, 0}, 60, 20},
    {"LeftLeg", 0.06f, Link::Hinge, {1, 0, 0}, -5, 140},
    {"RightUpLeg", 0.1f, Link::Cone, {0, -1, 0}, 60, 20},
    {"RightLeg", 0.06f, Link::Hinge, {1, 0, 0}, -5, 140},
};

// Searches depth first and returns the first match; the root itself is not compared. Null when no
// descendant has the name.
Transform* FindBone(Transform& root, std::string_view name) {
  for (Transform* child : root.Children()) {
    if (child->gameObject->name == name) return child;
    if (Transform* t = FindBone(*child, name)) return t;
  }
  return nullptr;
}

// The body a bone's joint hangs from: the nearest one above it.
Rigidbody* BodyAbove(Transform& bone, const GameObject& character) {
  // Bones without a body are passed over. The walk stops at the character, so a body on the
  // character object itself does not become an anchor.
  for (Transform* t = bone.Parent(); t && t->gameObject != &character; t = t->Parent())
    if (auto* rb = t->gameObject->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

bl::Collider* AddPartCollider(GameObject& bone, const RigPart& part) {
  switch (part.shape) {
    case RigPart::Shape::Box: {
      auto* box = bone.AddComponent<bl::BoxCollider>();
      box->size = part.size;
      box->center = part.offset;
      return box;
    }
    case RigPart::Shape::Sphere: {
      auto* sphere = bone.AddComponent<bl::SphereCollider>();
      // The largest extent counts as the diameter: a size of 0.2, 0.25, 0.22 gives a radius of
      // 0.125.
      sphere->radius = std::max({part.size.x, part.size.y, part.size.z}) * 0.5f;
      sphere->center = part.offset;
      return sphere;
    }
    case RigPart::Shape::Capsule: {
      auto* capsule = bone.AddComponent<bl::CapsuleCollider>();
      capsule->radius = std::max(part.size.x, part.size.z) * 0.5f;
      capsule->height = part.size.y;
      capsule->center = part.offset;
      return capsule;
    }
  }
  return nullptr;
}

BoneBodies Build(GameObject& character, int layer, float mass, bool joints) {
  BoneBodies out;
  for (const BodyDef& def : kBodies) {
    Transform* bone = FindBone(character.transform, def.bone);
    if (!bone) {
      // The missing bone is reported here once; the loops below skip it quietly, and the rest of
      // the rig still gets its physics.
      bl::Log::Error(character.Path() + ": no bone \"" + def.bone + "\" for a bone collider");
      continue;
    }
    auto* rb = bone->gameObject->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    // For example, the hips of a 75 kg character get 0.22 * 75 = 16.5 kg.
    rb->mass = def.massShare * mass;
    rb->angularDrag = 3.0f;
    rb->drag = 0.1f;
    out.bodies.push_back(rb);
  }
  for (const RigPart& part : RigParts({})) {
    Transform* bone = FindBone(character.transform, part.bone);
    if (!bone) continue;
    // The layer goes on the bone's whole object, not just on its collider.
    bone->gameObject->layer = layer;
    out.colliders.push_back(AddPartCollider(*bone->gameObject, part));
  }
  if (!joints) return out;
  for (const BodyDef& def : kBodies) {
    Transform* bone = FindBone(character.transform, def.bone);
    // A missing bone leaves above null as well, so the check below also guarantees that bone is
    // valid for the joint.
    Rigidbody* above = bone ? BodyAbove(*bone, character) : nullptr;
    if (def.link == Link::None || !above) continue;
    bl::Joint* joint = nullptr;
    if (def.link == Link::Cone) {
      auto* cone = bone->gameObject->AddComponent<bl::ConeTwistJoint>();
      cone->swingLimit = def.a;
      cone->twistLimit = def.b;
      joint = cone;
    } else {
      auto* hinge = bone->gameObject->AddComponent<bl::HingeJoint>();
      hinge->useLimits = true;
      hinge->minAngle = def.a;
      hinge->maxAngle = def.b;
      joint = hinge;
    }
    // Axis and connected body must be set before Bind, which takes the current pose as the joint's
    // rest.
    joint->axis = def.axis;
    joint->connectedBody = above;
    // The rig stands in its rest pose now: that is the joints' rest too.
    joint->Bind();
    out.joints.push_back(joint);
  }
  return out;
}

}  // namespace

// Compares exact object names and returns the first hit, in the order the parts were added.
bl::Collider* BoneBodies::Zone(std::string_view bone) const {
  for (bl::Collider* c : colliders)
    if (c->gameObject->name == bone) return c;
  return nullptr;
}

// Without joints the masses are just the shares themselves, and the joints list stays empty.
BoneBodies AddBoneColliders(GameObject& character, int layer) { return Build(character, layer, 1.0f, false); }

BoneBodies AddRagdoll(GameObject& character, int layer, float mass) { return Build(character, layer, mass, true); }

}  // namespace content

/*
 * Assembles one zombie from a ZombiePlan, on the same pattern as the soldier but with no weapon,
 * helmet or ragdoll. Its attack is driven by the animation: the OnAttack event of the clip reaches
 * ZombieBehaviour for the strike and an AudioSource for the sound. The rig has to exist before
 * rags, colliders and eyes are hung on its bones, and the behaviour before the event handlers and
 * the route that refer to it.
 */
#include "content/rigs/zombie.h"

#include "content/kit/shooter_media.h"
#include "content/rigs/enemy_parts.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_object.h"
#include "game/shooter/enemies/enemies.h"
#include "game/shooter/layers_and_surfaces.h"

namespace content {

using bl::Color;
using bl::GameObject;
using bl::Vector3;
using Brassfire::ShooterLayers;

namespace {

// Mover and NavAgent share these figures, so a path found for the agent fits the capsule that
// follows it.
constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.35f;
const Color kSkin = Color::Hex(0x8fa37a);      // grey-green
const Color kShirt = Color::Hex(0x7a3e22);     // rust brown, torn
const Color kTrousers = Color::Hex(0x4a3b2a);  // mud

// Weighed as a soldier's: the head three times, the trunk once, limbs a little over half.
void HitZones(const BoneBodies& bodies) {
  // The multipliers come from soldier.h, so changing them there alters both enemies. A pistol
  // round of 25 does 75 to the head, 25 to the trunk and 15 to a limb; a bone with an unlisted
  // name counts as a limb.
  for (bl::Collider* c : bodies.colliders) {
    const std::string& bone = c->gameObject->name;
    if (bone == "Head") {
      c->gameObject->AddComponent<Brassfire::ZombieDamagableHead>()->_damageMultiplier = kHeadMultiplier;
      continue;
    }
    bool trunk = bone == "Hips" || bone == "Spine" || bone == "Chest";
    c->gameObject->AddComponent<Brassfire::ZombieDamagable>()->_damageMultiplier =
        trunk ? kTorsoMultiplier : kLimbMultiplier;
  }
}

// Rags hanging off the shirt: two dark strips over the chest and back.
void Rags(const CharacterRig& rig) {
  const Color rag = Color::Hex(0x4f2614);
  // The front strip hangs on the chest bone and the back one on the spine, so each follows its own
  // bone when the body bends.
  bl::MeshObject(rig.chest->gameObject, "Rag_Front", bl::PrimitiveMesh::Cube, {0.08f, -0.02f, 0.125f},
                 {0.14f, 0.26f, 0.02f}, rag, "zombie_rag");
  bl::MeshObject(rig.spine->gameObject, "Rag_Back", bl::PrimitiveMesh::Cube, {-0.06f, 0.02f, -0.105f},
                 {0.12f, 0.3f, 0.02f}, rag, "zombie_rag");
}

// The stops are placed under a separate object, because as children of the zombie they would move
// along with it. The wait goes both to the Waypoint and to the zombie's own list; keep the two
// equal.
void Route(Brassfire::ZombieBehaviour& zombie, const ZombiePlan& plan) {
  if (plan.route.empty()) return;
  GameObject* route = GameObject::Create("Route_" + plan.name);
  for (size_t i = 0; i < plan.route.size(); ++i) {
    GameObject* stop = GameObject::Create("Stop_" + std::to_string(i), route);
    stop->transform.SetPosition(plan.route[i].at);
    stop->AddComponent<Brassfire::Waypoint>()->WaitTime = plan.route[i].wait;
    zombie.waypoints.push_back({stop, plan.route[i].wait});
  }
}

// The blow sounds from the zombie as its arms come down, hit or miss.
void Voice(GameObject* root, bl::Animator* animator, Brassfire::ZombieBehaviour* zombie) {
  auto* blow = root->AddComponent<bl::AudioSource>();
  blow->SetClip(kit::sound::ZombieBlow);
  // Fully positional, so the blow is heard from where the zombie stands.
  blow->spatialBlend = 1;
  animator->RegisterEvent("OnAttack", [blow] { blow->Play(); }, zombie);
}

}  // namespace

// Only this way in names the root after the plan; BuildZombieOn keeps whatever name the given
// object has.
Zombie BuildZombie(const ZombiePlan& plan) { return BuildZombieOn(*GameObject::Create("Zombie_" + plan.name), plan); }

Zombie BuildZombieOn(GameObject& on, const ZombiePlan& plan) {
  kit::RegisterShooterMedia();
  Zombie z;
  GameObject* root = &on;
  z.root = root;
  root->layer = ShooterLayers::Enemy;
  root->transform.SetPosition(plan.feet);
  root->transform.SetRotation(bl::Quaternion::Euler(0, plan.yaw, 0));
  auto* mover = root->AddComponent<bl::CharacterMover>();
  mover->height = kHeight;
  mover->radius = kRadius;
  // Half the height above the root, which stands at the feet: the capsule covers 0 to 1.8.
  mover->center = {0, kHeight / 2, 0};
  mover->skinWidth = 0.03f;

  RigOptions looks;
  looks.kind = RigKind::Zombie;
  looks.skin = kSkin;
  looks.top = kShirt;
  looks.bottom = kTrousers;
  looks.attachVisual = PrimitiveParts("zombie_");
  z.rig = BuildCharacterRig(*root, looks);
  Rags(z.rig);
  // Colliders only, in place of the soldier's optional ragdoll. HitZones needs this list, so it
  // comes after.
  z.bodies = AddBoneColliders(*root, ShooterLayers::HitZone);
  HitZones(z.bodies);
  GameObject* eyes = GameObject::Create("Eyes", z.rig.head->gameObject);
  // Measured from the head bone, slightly up and forward, so that sight follows the head's
  // movement.
  eyes->transform.SetLocalPosition({0, 0.12f, 0.12f});

  auto* agent = root->AddComponent<bl::NavAgent>();
  agent->radius = kRadius;
  agent->height = kHeight;

  auto* zombie = root->AddComponent<Brassfire::ZombieBehaviour>();
  z.zombie = zombie;
  zombie->visionPosition = eyes;
  zombie->visionLayers = ShooterLayers::EnemyVision;
  zombie->bloodEffect = AddBlood(*root);
  // The attack clip strikes as its arms come down.
  z.rig.animator->RegisterEvent("OnAttack", [zombie] { zombie->OnAttack(); }, zombie);
  // Adds the second handler for OnAttack. Both must stay: the one above deals the strike, this one
  // only plays the sound.
  Voice(root, z.rig.animator, zombie);
  Route(*zombie, plan);
  FloatingBar bar = AddFloatingBar(*root);
  z.bar = root->AddComponent<Brassfire::ZombieHealthBar>();
  z.bar->holder = bar.holder;
  z.bar->fillImage = bar.fill;
  root->AddComponent<Brassfire::ZombieBehaviourDebug>();
  return z;
}

}  // namespace content

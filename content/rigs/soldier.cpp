/*
 * Assembles one armed soldier from a SoldierPlan: a walking capsule, a humanoid rig with damage
 * zones on its bones, a rifle, a helmet, patrol stops and a health bar. The order of the steps
 * follows from who needs whom: the rig supplies the bones, the bones carry colliders, eyes, rifle
 * and helmet, and only then does EnemyBehaviour receive the finished parts. The returned Soldier
 * holds plain pointers into that object tree, so a caller can reach the parts without searching
 * for them by name.
 */
#include "content/rigs/soldier.h"

#include "content/kit/soldier_media.h"
#include "content/rigs/enemy_parts.h"
#include "engine/audio/audio_source.h"
#include "engine/fx/particle_system.h"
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

// Both figures go to the CharacterMover and to the NavAgent, so paths are planned for the same
// capsule that walks them.
constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.35f;
const Color kUniform = Color::Hex(0x4b5a2a);  // olive
const Color kTrousers = Color::Hex(0x3a3f2a);
const Color kSkin = Color::Hex(0xc68a5e);
const Color kHelmet = Color::Hex(0x39442a);
const Color kGunMetal = Color::Hex(0x23262b);

// The position is relative to the parent, so a part hung on a bone follows that bone's animation.
GameObject* Child(GameObject* parent, const char* name, Vector3 local) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform.SetLocalPosition(local);
  return o;
}

// A loose item: a kinematic body while held, let go when the soldier dies.
void MakeLoose(GameObject* item, Vector3 size, float mass, Vector3 centre = {}) {
  // The box is given apart from the drawn parts, and `centre` shifts it off the item's origin; the
  // helmet uses this to leave the face uncovered.
  item->layer = ShooterLayers::HitZone;
  auto* box = item->AddComponent<bl::BoxCollider>();
  box->size = size;
  box->center = centre;
  auto* rb = item->AddComponent<bl::Rigidbody>();
  rb->mass = mass;
  rb->isKinematic = true;
}

// The head counts three times, the trunk once, arms and legs a little over half.
void HitZones(const BoneBodies& bodies) {
  // Zones are chosen by the name of the collider's object, so a bone with a name not listed here
  // counts as a limb. A rifle round of 34 does 102 to the head, 34 to the trunk and 20.4 to an arm
  // or leg.
  for (bl::Collider* c : bodies.colliders) {
    const std::string& bone = c->gameObject->name;
    if (bone == "Head") {
      c->gameObject->AddComponent<Brassfire::EnemyDamagableHead>()->_damageMultiplier = kHeadMultiplier;
      continue;
    }
    bool trunk = bone == "Hips" || bone == "Spine" || bone == "Chest";
    c->gameObject->AddComponent<Brassfire::EnemyDamagable>()->_damageMultiplier =
        trunk ? kTorsoMultiplier : kLimbMultiplier;
  }
}

// The rifle in the right hand, its barrel along the raised arm; the muzzle
// flashes and the shot sounds from it.
Brassfire::EnemyWeapon* Rifle(const CharacterRig& rig, const SoldierPlan& plan) {
  GameObject* rifle = Child(rig.weaponHand->gameObject, "Rifle", {0, 0, 0});
  // The rifle is laid out along its own z axis; this quarter turn points that axis down the hand
  // bone's negative y.
  rifle->transform.SetLocalRotation(bl::Quaternion::Euler(90, 0, 0));
  bl::MeshObject(rifle, "Body", bl::PrimitiveMesh::Cube, {0, 0.02f, 0.15f}, {0.06f, 0.1f, 0.6f}, kGunMetal,
                 "soldier_rifle");
  bl::MeshObject(rifle, "Stock", bl::PrimitiveMesh::Cube, {0, -0.03f, -0.2f}, {0.05f, 0.12f, 0.2f}, kGunMetal,
                 "soldier_rifle");
  MakeLoose(rifle, {0.08f, 0.12f, 0.8f}, 3.5f);
  // The body is 0.6 long around z 0.15 and so ends at 0.45, and the loose item's box ends at 0.4.
  // At 0.48 a bullet starts clear of both.
  GameObject* muzzle = Child(rifle, "Muzzle", {0, 0.02f, 0.48f});
  bl::ParticleSystem* flash = OneShot(*muzzle, 0.06f,
                                      {.rate = 0, .burst = 6, .lifetime = 0.06f, .speed = 3, .size = 0.12f,
                                       .color = Color::Hex(0xffd066), .coneAngle = 12});
  auto* sound = rifle->AddComponent<bl::AudioSource>();
  sound->SetClip(kit::kSoldierShot);
  auto* weapon = rifle->AddComponent<Brassfire::EnemyWeapon>();
  weapon->BulletPosition = muzzle;
  weapon->BulletTemplate = plan.bullet;
  weapon->FireSound = sound;
  weapon->FireParticleSystem = flash;
  return weapon;
}

// The solid box spans 0.04 to 0.08 above the helmet's origin, just under the top of the shell at
// 0.085. Enlarging it downwards would make the helmet catch shots meant for the head zone.
GameObject* Helmet(const CharacterRig& rig) {
  GameObject* helmet = Child(rig.head->gameObject, "Helmet", {0, 0.2f, 0});
  bl::MeshObject(helmet, "Shell", bl::PrimitiveMesh::Sphere, {}, {0.29f, 0.17f, 0.31f}, kHelmet, "soldier_helmet");
  // Only its crown is solid: a shot at the face finds the head below it.
  MakeLoose(helmet, {0.26f, 0.04f, 0.28f}, 1.2f, {0, 0.06f, 0});
  return helmet;
}

// The stops hang under an object of their own, not under the soldier, so they stay put while he
// walks. Each wait is stored twice, on the Waypoint and in the patrol list, and both have to
// agree. An empty route creates no objects.
void Route(Brassfire::EnemyBehaviour& enemy, const SoldierPlan& plan) {
  if (plan.route.empty()) return;
  GameObject* route = GameObject::Create("Route_" + plan.name);
  for (size_t i = 0; i < plan.route.size(); ++i) {
    GameObject* stop = GameObject::Create("Stop_" + std::to_string(i), route);
    stop->transform.SetPosition(plan.route[i].at);
    stop->AddComponent<Brassfire::Waypoint>()->WaitTime = plan.route[i].wait;
    enemy.PatrollingSettings.Waypoints.push_back({stop, plan.route[i].wait});
  }
}

}  // namespace

Soldier BuildSoldier(const SoldierPlan& plan) { return BuildSoldierOn(*GameObject::Create("Soldier_" + plan.name), plan); }

Soldier BuildSoldierOn(GameObject& on, const SoldierPlan& plan) {
  // Runs ahead of everything that names a sound, such as the shot clip set in Rifle.
  kit::RegisterSoldierMedia();
  Soldier s;
  GameObject* root = &on;
  s.root = root;
  root->layer = ShooterLayers::Enemy;
  root->transform.SetPosition(plan.feet);
  root->transform.SetRotation(bl::Quaternion::Euler(0, plan.yaw, 0));
  auto* mover = root->AddComponent<bl::CharacterMover>();
  mover->height = kHeight;
  mover->radius = kRadius;
  // The root stands at the feet, so the capsule's centre is raised by half its height, to 0.9, and
  // the capsule reaches from 0 to 1.8.
  mover->center = {0, kHeight / 2, 0};
  mover->skinWidth = 0.03f;

  RigOptions looks;
  looks.kind = RigKind::Soldier;
  looks.skin = kSkin;
  looks.top = kUniform;
  looks.bottom = kTrousers;
  looks.attachVisual = PrimitiveParts("soldier_");
  s.rig = BuildCharacterRig(*root, looks);
  // Soldiers tread softly: the walk clip's steps make no sound of their own.
  s.rig.animator->RegisterEvent("PlayFootstepSound", [] {}, nullptr);
  // Both branches return the bone colliders HitZones works on. The choice must match IsRagdolled,
  // set further down from the same plan field.
  s.bodies = plan.ragdoll ? AddRagdoll(*root, ShooterLayers::HitZone)
                          : AddBoneColliders(*root, ShooterLayers::HitZone);
  HitZones(s.bodies);
  // A child of the head bone, a little in front of it, so the sight line moves and turns with the
  // head.
  GameObject* eyes = Child(s.rig.head->gameObject, "Eyes", {0, 0.12f, 0.12f});

  auto* agent = root->AddComponent<bl::NavAgent>();
  agent->radius = kRadius;
  agent->height = kHeight;

  // Rifle and helmet are made after HitZones has gone through the bone colliders, so neither
  // receives a damage zone.
  s.weapon = Rifle(s.rig, plan);
  GameObject* helmet = Helmet(s.rig);

  auto* enemy = root->AddComponent<Brassfire::EnemyBehaviour>();
  s.enemy = enemy;
  enemy->VisionSettings.VisionPosition = eyes;
  enemy->VisionSettings.VisionLayers = ShooterLayers::EnemyVision;
  enemy->WeaponSettings.Weapon = s.weapon;
  enemy->DeathSettings.IsRagdolled = plan.ragdoll;
  // These are the two objects MakeLoose gave a kinematic body; another item listed here would need
  // the same preparation.
  enemy->DeathSettings.Items = {s.weapon->gameObject, helmet};
  enemy->AI_Behaviour.AttackMotion = plan.attack;
  enemy->AI_Behaviour.SearchSettings = plan.search;
  enemy->SettingsIK.Spine = s.rig.spine;
  enemy->BloodEffect = AddBlood(*root);
  Route(*enemy, plan);
  FloatingBar bar = AddFloatingBar(*root);
  s.bar = root->AddComponent<Brassfire::EnemyHealthBar>();
  s.bar->holder = bar.holder;
  s.bar->fillImage = bar.fill;
  root->AddComponent<Brassfire::EnemyBehaviourDebug>();
  return s;
}

}  // namespace content

/*
 * Builds the shooter's weapons, bullets and impact effects from the figures in kWeapons.
 * BuildWeapon makes one complete weapon for two callers: ArmShooterPlayer seats it in the
 * officer's hand and weapon slots, LyingWeapon sets it down in the world to be picked up. Aim
 * anchors and the sniper's first-person parts hang on the camera rig and are looked up by name
 * before being created, so weapons share them. Bullet templates of both sides carry the same
 * SurfaceDecals table. The officer and his camera should be built first, since weapons attach to
 * his hand bone and to the lens.
 */
#include "content/rigs/shooter_weapons.h"

#include <algorithm>
#include <string>

#include "content/kit/shooter_media.h"
#include "content/rigs/shooter_player.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_object.h"
#include "game/shooter/camera/tps_camera.h"
#include "game/shooter/layers_and_surfaces.h"
#include "game/shooter/player/bullet_decals.h"
#include "game/shooter/player/enemy_bullet.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/player/player_bullet.h"
#include "game/shooter/player/player_weapon.h"
#include "game/shooter/player/weapon_pick_up.h"
#include "game/shooter/player/weapon_pick_up_additional.h"
#include "game/shooter/player/weapon_sway.h"

namespace content {

using bl::Color;
using bl::GameObject;
using bl::PrimitiveMesh;
using bl::Vector3;
using Brassfire::ShooterLayers;

namespace {

// The hand bone's -y runs along the forearm: the barrel goes that way, the
// top of the weapon along the bone's z.
const Vector3 kHandEuler{90, 0, 0};
// Used for seating carried weapons and as the pose of a pick-up, so both end up held alike.
const Vector3 kHandPosition{0, 0, 0.02f};
// Together with the speed this bounds the range: 100 * 2 = 200 for most bullets and 200 * 2 = 400
// for the sniper's.
const float kBulletLife = 2;
const Color kGunMetal = Color::Hex(0x2b2f36);
const Color kStock = Color::Hex(0x5a3e2b);
const Color kTracer = Color(1.0f, 0.85f, 0.4f);
const Color kEnemyTracer = Color(1.0f, 0.35f, 0.25f);

// Pivot-space lens anchors while aiming (the pivot is the right shoulder).
Vector3 AimLens(const WeaponFigures& f) {
  // The sniper's x of -0.55 cancels the pivot's 0.55 to the right, which brings the lens to the
  // middle of the body. The shotgun drops through to the return below, which also serves any
  // unlisted kind.
  switch (f.kind) {
    case WeaponKind::Pistol: return {0.15f, 0.05f, -1.5f};
    case WeaponKind::Rifle: return {0.1f, 0.05f, -1.2f};
    case WeaponKind::Sniper: return {-0.55f, -0.02f, 0.75f};  // the eye, ahead of his own arms
    case WeaponKind::Shotgun: break;
  }
  return {0.1f, 0.05f, -1.2f};
}

GameObject* Part(GameObject* parent, const std::string& name, PrimitiveMesh mesh, Vector3 at, Vector3 size, Color c) {
  return bl::MeshObject(parent, name, mesh, at, size, c);
}

// A cylinder along z (the primitive stands along y).
GameObject* Tube(GameObject* parent, const std::string& name, Vector3 at, float diameter, float length, Color c) {
  // The length goes into y because the size applies along the cylinder's own axis, before the turn
  // lays it along z.
  GameObject* o = Part(parent, name, PrimitiveMesh::Cylinder, at, {diameter, length, diameter}, c);
  o->transform.SetLocalRotation(bl::Quaternion::Euler(90, 0, 0));
  return o;
}

struct Shape {
  float length;  // of the barrel tip from the grip, along z
  Vector3 grip;  // left-hand point
};

// Drawn parts around the grip at the origin, barrel along +z, top along +y.
Shape DrawWeapon(GameObject* model, WeaponKind kind) {
  // Each returned length has to follow the drawn parts, because the muzzle and the pick-up box are
  // placed from it. For the rifle the barrel is centred at 0.45 and 0.35 long, so it ends at 0.45
  // + 0.175 = 0.625, given as 0.63. The sniper's ends at 0.6 + 0.3 = 0.9.
  switch (kind) {
    case WeaponKind::Pistol:
      Part(model, "Slide", PrimitiveMesh::Cube, {0, 0.07f, 0.06f}, {0.035f, 0.04f, 0.2f}, kGunMetal);
      Part(model, "Handle", PrimitiveMesh::Cube, {0, 0, 0}, {0.03f, 0.11f, 0.045f}, Color::Hex(0x15171b));
      return {0.17f, {-0.03f, 0.0f, 0.02f}};
    case WeaponKind::Rifle:
      Part(model, "Receiver", PrimitiveMesh::Cube, {0, 0.06f, 0.1f}, {0.05f, 0.08f, 0.4f}, kGunMetal);
      Tube(model, "Barrel", {0, 0.07f, 0.45f}, 0.025f, 0.35f, kGunMetal);
      Part(model, "Stock", PrimitiveMesh::Cube, {0, 0.04f, -0.22f}, {0.045f, 0.09f, 0.25f}, kStock);
      Part(model, "Magazine", PrimitiveMesh::Cube, {0, -0.03f, 0.14f}, {0.035f, 0.14f, 0.06f}, Color::Hex(0x15171b));
      Part(model, "Handle", PrimitiveMesh::Cube, {0, 0, 0}, {0.03f, 0.1f, 0.04f}, Color::Hex(0x15171b));
      return {0.63f, {-0.03f, 0.04f, 0.32f}};
    case WeaponKind::Sniper:
      Part(model, "Receiver", PrimitiveMesh::Cube, {0, 0.06f, 0.12f}, {0.05f, 0.08f, 0.45f}, Color::Hex(0x3c4a3a));
      Tube(model, "Barrel", {0, 0.07f, 0.6f}, 0.022f, 0.6f, kGunMetal);
      Tube(model, "Scope", {0, 0.14f, 0.12f}, 0.05f, 0.3f, Color::Hex(0x111111));
      Part(model, "Stock", PrimitiveMesh::Cube, {0, 0.04f, -0.25f}, {0.05f, 0.1f, 0.3f}, Color::Hex(0x3c4a3a));
      Part(model, "Handle", PrimitiveMesh::Cube, {0, 0, 0}, {0.03f, 0.1f, 0.04f}, Color::Hex(0x15171b));
      return {0.9f, {-0.03f, 0.04f, 0.35f}};
    case WeaponKind::Shotgun:
      Part(model, "Receiver", PrimitiveMesh::Cube, {0, 0.06f, 0.08f}, {0.055f, 0.08f, 0.3f}, kGunMetal);
      Tube(model, "Barrel", {0, 0.08f, 0.42f}, 0.035f, 0.45f, kGunMetal);
      Tube(model, "Pump", {0, 0.04f, 0.38f}, 0.045f, 0.16f, kStock);
      Part(model, "Stock", PrimitiveMesh::Cube, {0, 0.03f, -0.22f}, {0.05f, 0.1f, 0.26f}, kStock);
      Part(model, "Handle", PrimitiveMesh::Cube, {0, 0, 0}, {0.03f, 0.1f, 0.04f}, Color::Hex(0x15171b));
      return {0.65f, {-0.03f, 0.03f, 0.38f}};
  }
  // Reached for a kind outside the four cases: nothing is drawn, but the length is still usable
  // for the muzzle and the box.
  return {0.5f, {}};
}

// The lying weapon turns slowly on the spot.
std::shared_ptr<bl::AnimatorController> DisplayController() {
  // Parsed once and shared by all weapons. A failed parse is logged once and the null is kept.
  static const std::shared_ptr<bl::AnimatorController> shared = [] {
    std::string error;
    // The track is bound to "Model", the child that BuildWeapon creates, so the two names must
    // stay the same. The last key, 360 degrees, is the same pose as 0, so the loop shows no jump.
    auto c = bl::AnimatorController::FromJson(R"({
      "name": "Weapon_Display",
      "clips": [{"name": "spin", "length": 3, "loop": true,
                 "tracks": [{"bone": "Model", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 120, 0]},
                                                       {"t": 2, "v": [0, 240, 0]}, {"t": 3, "v": [0, 360, 0]}]}]}],
      "states": [{"name": "Spin", "clip": "spin"}]
    })",
                                              &error);
    if (!c) bl::Log::Error("Weapon display controller is broken: " + error);
    return c;
  }();
  return shared;
}

// Depth-first search that also tests the root itself; the first match wins, and null means the
// name is nowhere in the tree.
bl::Transform* FindDeep(bl::Transform& root, std::string_view name) {
  if (root.gameObject->name == name) return &root;
  for (bl::Transform* c : root.Children())
    if (bl::Transform* t = FindDeep(*c, name)) return t;
  return nullptr;
}

bl::Transform* WeaponHand(const ShooterPlayer& rig) {
  // Falls back in steps: the hand bone, then the player's own transform with an error logged, and
  // null when there is no player at all.
  bl::Transform* hand = rig.player ? FindDeep(*rig.player->transform, "WeaponHand") : nullptr;
  if (!hand) bl::Log::Error("The officer has no WeaponHand bone; his weapons are held at his feet.");
  return hand ? hand : rig.player ? rig.player->transform : nullptr;
}

// The first-person parts of the sniper's scope, under the lens: built once.
struct ScopeRig {
  GameObject* weaponParent = nullptr;
  GameObject* pose = nullptr;
  GameObject* hands = nullptr;
};

// Safe to call repeatedly: later calls return the parts found under the lens. Without a camera all
// three pointers stay null.
ScopeRig FirstPersonRig(const ShooterPlayer& rig) {
  bl::Transform* lens = rig.camera ? rig.camera->cameraTransform : nullptr;
  if (!lens) return {};
  // Both children are used without a check, so their names here must match the ones created below.
  if (bl::Transform* built = lens->Find("FPS_Weapon"))
    return {built->gameObject, built->Find("Scope_Pose")->gameObject, built->Find("FPS_Hands")->gameObject};
  ScopeRig out;
  out.weaponParent = GameObject::Create("FPS_Weapon", lens->gameObject);
  out.weaponParent->layer = ShooterLayers::FirstPerson;
  // The scope's tube just under the eye line; the hands at the grip and under the barrel.
  out.pose = GameObject::Create("Scope_Pose", out.weaponParent);
  // The sniper's scope is drawn at y 0.14, so in this pose its centre lies at 0.14 - 0.22 = -0.08,
  // a little under the lens.
  out.pose->transform.SetLocalPosition({0, -0.22f, 0.35f});
  out.hands = GameObject::Create("FPS_Hands", out.weaponParent);
  const Color sleeve = Color::Hex(0x1f3a93), skin = Color::Hex(0xd8a27a);
  Part(out.hands, "Right_Sleeve", PrimitiveMesh::Cube, {0.13f, -0.27f, 0.25f}, {0.08f, 0.08f, 0.3f}, sleeve);
  Part(out.hands, "Right_Hand", PrimitiveMesh::Cube, {0.05f, -0.21f, 0.42f}, {0.05f, 0.07f, 0.08f}, skin);
  Part(out.hands, "Left_Sleeve", PrimitiveMesh::Cube, {-0.14f, -0.25f, 0.6f}, {0.08f, 0.08f, 0.32f}, sleeve);
  Part(out.hands, "Left_Hand", PrimitiveMesh::Cube, {-0.04f, -0.19f, 0.76f}, {0.05f, 0.05f, 0.09f}, skin);
  // Must follow the four parts above, as it sets the layer on the children present at the time.
  out.hands->SetLayerRecursive(ShooterLayers::FirstPerson);
  out.weaponParent->AddComponent<Brassfire::WeaponSway>();  // the scope drifts as a whole
  // The hands start hidden; a first-person weapon receives them through its ScopeSettings.
  out.hands->SetActive(false);
  // Drawn over the world, so the scoped rifle never sinks into a wall.
  GameObject* view = GameObject::Create("Weapon_Camera", lens->gameObject);
  auto* cam = view->AddComponent<bl::Camera>();
  // Clearing depth but not colour keeps the world's picture and lets these parts draw over it,
  // whatever stands nearer.
  cam->clearFlags = bl::CameraClear::DepthOnly;
  cam->depth = 1;
  // The near plane has to be very close: the right sleeve begins at 0.25 - 0.3 / 2 = 0.1 ahead of
  // the lens.
  cam->nearClip = bl::Camera::kMinNearClip;
  cam->farClip = 10;
  cam->fieldOfView = 40;
  cam->cullingMask = Brassfire::LayerBit(ShooterLayers::FirstPerson);
  // The main camera gives up this layer, or the first-person parts would be drawn twice, once at
  // each field of view. Its other layers are left as they were.
  if (auto* main = lens->gameObject->GetComponent<bl::Camera>())
    main->cullingMask &= ~Brassfire::LayerBit(ShooterLayers::FirstPerson);
  return out;
}

// One anchor per weapon tag: a second weapon with the same tag reuses the first one's. Null when
// the rig has no camera or pivot.
GameObject* AimAnchor(const ShooterPlayer& rig, const WeaponFigures& f) {
  bl::Transform* pivot = rig.camera ? rig.camera->pivot : nullptr;
  if (!pivot) return nullptr;
  const std::string name = "Aim_" + std::string(f.tag);
  if (bl::Transform* t = pivot->Find(name)) return t->gameObject;
  GameObject* o = GameObject::Create(name, pivot->gameObject);
  o->transform.SetLocalPosition(AimLens(f));
  return o;
}

// One weapon object under `parent` (the hand, or nothing when it lies).
Brassfire::PlayerWeapon* BuildWeapon(const ShooterPlayer& rig, WeaponKind kind, GameObject* parent) {
  // The steps below fill the component from these figures, so a change of balance belongs in the
  // table and not here.
  const WeaponFigures& f = FiguresOf(kind);
  GameObject* o = GameObject::Create(std::string(f.tag), parent);
  o->tag = std::string(f.tag);
  GameObject* model = GameObject::Create("Model", o);
  Shape shape = DrawWeapon(model, kind);

  auto* w = o->AddComponent<Brassfire::PlayerWeapon>();
  // The weapon starts with a full magazine; the spare rounds are counted apart from it.
  w->MagCapacity = w->BulletsInMag = f.magazine;
  w->BulletsAmount = f.spare;
  w->ShootFrequency = f.shootFrequency;
  w->MinDeviationAlongY = f.minKick;
  w->MaxDeviationAlongY = f.maxKick;
  w->DeviationAlongX = f.sideKick;
  w->CameraShakeForce = f.shake;
  w->BulletTemplate = PlayerBulletTemplate(kind);
  w->BulletPosition = GameObject::Create("Muzzle", o);
  // The barrel tip, from the length DrawWeapon returned, so bullets and flash start at the end of
  // the drawn barrel.
  w->BulletPosition->transform.SetLocalPosition({0, 0.07f, shape.length});
  auto* flash = w->BulletPosition->AddComponent<bl::ParticleSystem>();
  // The flash waits to be played and does not loop, giving one burst of 8 short-lived particles
  // each time.
  flash->loop = false;
  flash->playOnEnable = false;
  flash->duration = 0.05f;
  flash->emitter = {.rate = 0, .burst = 8, .lifetime = 0.06f, .speed = 3, .size = 0.12f,
                    .color = Color(1, 0.8f, 0.3f), .coneAngle = 30};
  w->FireParticleSystem = flash;
  w->FireSound = o->AddComponent<bl::AudioSource>();
  w->FireSound->SetClip(kit::sound::Shot(f.sound));
  w->FireSound->spatialBlend = 0.5f;
  w->IdleSound = o->AddComponent<bl::AudioSource>();
  w->IdleSound->SetClip(kit::sound::DryFire);
  w->LeftHandIk = GameObject::Create("Grip", o);
  w->LeftHandIk->transform.SetLocalPosition(shape.grip);

  Brassfire::WeaponScopeSettings& scope = w->ScopeSettings;
  scope.IsAimingAvailable = f.canAim;
  scope.IsFPS = f.firstPerson;
  scope.FieldOfView = f.fieldOfView;
  // A weapon that cannot aim gets no anchor, and CameraPosition keeps its default.
  if (f.canAim) scope.CameraPosition = AimAnchor(rig, f);
  // A first-person weapon is left out because FPS_Weapon, the parent it gets in its scope
  // settings, already has a WeaponSway; a second one would add to it.
  if (f.canAim && !f.firstPerson) o->AddComponent<Brassfire::WeaponSway>();
  if (f.firstPerson) {
    ScopeRig fps = FirstPersonRig(rig);
    scope.WeaponParent = fps.weaponParent;
    scope.WeaponLocalPositionRotation = fps.pose;
    scope.Hands = fps.hands;
  }

  // Picked up by walking into it; held in the hand pose; shown spinning while it lies.
  auto* box = o->AddComponent<bl::BoxCollider>();
  // Size and centre together make the box run from 0.25 behind the grip to 0.05 past the barrel
  // tip. For the rifle, 0.63 long, the depth is 0.93 and the centre 0.215, so it spans -0.25 to
  // 0.68.
  box->size = {0.3f, 0.3f, shape.length + 0.3f};
  box->center = {0, 0.05f, shape.length / 2 - 0.1f};
  auto* pickUp = o->AddComponent<Brassfire::WeaponPickUp>();
  // Set for carried and lying weapons alike, so a lying one already knows the hand it will go to.
  pickUp->parentBone = WeaponHand(rig);
  pickUp->localPosition = kHandPosition;
  pickUp->localEulerAngles = kHandEuler;
  auto* spin = o->AddComponent<bl::Animator>();
  spin->SetController(DisplayController());
  o->AddComponent<Brassfire::WeaponPickUpAdditional>()->_animator = spin;
  // Stopped mid-turn, the model would stay turned in the hand.
  pickUp->OnWeaponPickedUpEvent.push_back([model] { model->transform.SetLocalRotation(bl::Quaternion::Identity()); });
  return w;
}

bl::ObjectTemplate DecalMark(const Brassfire::Surface& s) {
  // The decal name is copied into the function, which may run long after this call has returned.
  return {"Decal_" + std::string(s.name), [decal = std::string(s.decal)](GameObject& root) {
            // Raised by 0.004 so that the mark does not flicker against the surface it lies on.
            GameObject* mark = bl::MeshObject(&root, "Mark", PrimitiveMesh::Quad, {0, 0.004f, 0}, {0.2f, 0.2f, 1},
                                              Color::White());
            mark->transform.SetLocalRotation(bl::Quaternion::Euler(90, 0, 0));  // facing out of the surface
            mark->GetComponent<bl::MeshRenderer>()->SetMaterial({decal, Color::White(), decal});
          }};
}

bl::ObjectTemplate DecalPuff(const Brassfire::Surface& s) {
  // The clip and colour are picked here, once per surface, and captured by value for every puff
  // built later.
  return {"Impact_" + std::string(s.name), [hit = kit::sound::BulletHit(s), colour = s.colour](GameObject& root) {
            GameObject* puff = GameObject::Create("Puff", &root);
            puff->transform.SetLocalRotation(bl::Quaternion::Euler(-90, 0, 0));  // out of the surface
            auto* p = puff->AddComponent<bl::ParticleSystem>();
            p->loop = false;
            p->duration = 0.4f;
            // Ten particles in one burst; the positive gravity makes the debris fall back.
            p->emitter = {.rate = 0, .burst = 10, .lifetime = 0.35f, .speed = 1.6f, .size = 0.07f,
                          .color = Color::Hex(colour), .coneAngle = 40, .gravity = 4};
            auto* sound = root.AddComponent<bl::AudioSource>();
            sound->SetClip(hit);
            sound->spatialBlend = 1;
            // The hit sound needs no caller: it plays as soon as the effect is enabled.
            sound->playOnEnable = true;
          }};
}

// Shared by both sides: `enemy` selects the bullet component, the layers it can hit and the tracer
// colour. Damage and speed are captured by value, so each template keeps its own.
bl::ObjectTemplate BulletTemplate(const std::string& name, float damage, float speed, bool enemy) {
  return {name, [damage, speed, enemy](GameObject& root) {
            Brassfire::AbstractBullet* b = nullptr;
            if (enemy) {
              b = root.AddComponent<Brassfire::EnemyBullet>();
              b->hitLayers = ShooterLayers::EnemyBullet;
            } else {
              b = root.AddComponent<Brassfire::PlayerBullet>();
              b->hitLayers = ShooterLayers::PlayerBullet;
            }
            b->damage = damage;
            b->speed = speed;
            b->lifeTime = kBulletLife;
            // The table is shared, not rebuilt: each bullet holds a pointer to the same read-only
            // object.
            b->decals = SurfaceDecals();
            // Centred at -0.25 and 0.5 long, the tracer reaches from -0.5 to 0, so it trails
            // behind and its tip is the bullet's position.
            bl::MeshObject(&root, "Tracer", PrimitiveMesh::Cube, {0, 0, -0.25f}, {0.02f, 0.02f, 0.5f},
                           enemy ? kEnemyTracer : kTracer);
          }};
}

}  // namespace

// An unlisted kind yields the first entry, so callers can use the reference without a check.
const WeaponFigures& FiguresOf(WeaponKind kind) {
  for (const WeaponFigures& f : kWeapons)
    if (f.kind == kind) return f;
  return kWeapons[0];
}

// Built on first use and const from then on. Each surface gives one entry with two templates, the
// lasting mark first and the puff with its sound second.
std::shared_ptr<const Brassfire::BulletDecals> SurfaceDecals() {
  static const std::shared_ptr<const Brassfire::BulletDecals> shared = [] {
    auto d = std::make_shared<Brassfire::BulletDecals>();
    for (const Brassfire::Surface& s : Brassfire::kSurfaces)
      d->decalProperties.push_back({std::string(s.name), Brassfire::PhysicMaterialOf(s), {DecalMark(s), DecalPuff(s)}});
    return d;
  }();
  return shared;
}

bl::ObjectTemplate PlayerBulletTemplate(WeaponKind kind) {
  const WeaponFigures& f = FiguresOf(kind);
  // The sniper's bullet flies at 200, twice the speed of the other kinds; the damage comes from
  // the figures.
  return BulletTemplate("Bullet_" + std::string(f.tag), f.damage, kind == WeaponKind::Sniper ? 200.0f : 100.0f, false);
}

bl::ObjectTemplate EnemyBulletTemplate() { return BulletTemplate("Enemy_Bullet", kEnemyBulletDamage, 100, true); }

// Returns the weapons built, in the order of `carried`; the list is empty when there is no player.
std::vector<Brassfire::PlayerWeapon*> ArmShooterPlayer(const ShooterPlayer& rig, const std::vector<WeaponKind>& carried,
                                                       WeaponKind inHand) {
  std::vector<Brassfire::PlayerWeapon*> out;
  if (!rig.player) return out;
  Brassfire::PlayerWeaponSettings& settings = rig.player->weaponSettings;
  bl::Transform* hand = WeaponHand(rig);
  // Takes the smaller of the two counts so the slots are not overrun: with 8 slots and 10 weapons,
  // the first 8 are built and the error below is logged. Slots past a shorter list keep what they
  // had.
  const size_t slots = std::min(carried.size(), settings.AllWeapons.size());
  for (size_t i = 0; i < slots; ++i) {
    Brassfire::PlayerWeapon* w = BuildWeapon(rig, carried[i], hand->gameObject);
    w->transform->SetLocalPosition(kHandPosition);
    w->transform->SetLocalEulerAngles(kHandEuler);
    w->GetComponent<bl::Animator>()->SetEnabled(false);  // only a lying weapon spins
    settings.AllWeapons[i] = w;
    // If a kind is carried twice, the last one becomes current. If inHand is not among those
    // carried, CurrentWeapon is left untouched.
    if (carried[i] == inHand) settings.CurrentWeapon = w;
    out.push_back(w);
  }
  if (carried.size() > slots) bl::Log::Error("The officer carries at most 8 weapons; the rest are left out.");
  // Called for its effect, not its result: the scope parts and their camera exist from the start
  // even when no sniper is carried. If one was, this finds them already built.
  FirstPersonRig(rig);
  return out;
}

// Has no parent, so position and rotation are the world's. Its Animator stays enabled, unlike a
// carried weapon's, which is why it spins; the 0.5 lifts it off the ground.
Brassfire::PlayerWeapon* LyingWeapon(const ShooterPlayer& rig, WeaponKind kind, Vector3 at, float yaw) {
  Brassfire::PlayerWeapon* w = BuildWeapon(rig, kind, nullptr);
  w->transform->SetPosition(at + Vector3{0, 0.5f, 0});
  w->transform->SetRotation(bl::Quaternion::Euler(0, yaw, 0));
  w->transform->SetLocalScale(Vector3::One() * Brassfire::WeaponPickUpAdditional::kLyingScale);
  return w;
}

}  // namespace content

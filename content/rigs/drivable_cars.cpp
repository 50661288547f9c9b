/*
 * Assembles a drivable sedan or pick-up as one object tree: a root carrying the rigid body,
 * colliders and vehicle scripts, with the drawn model, seat, sounds, effects and wheel mounts as
 * children. BuildDrivableCar takes the figures that differ from PlanOf, and hands the painted
 * body's renderer from Model on to Explosion. Positions are written as metres from the ground
 * point and lowered by kOrigin when they become local to the root. The pick-up's two meshes are
 * built on first use and shared by later cars.
 */
#include "content/rigs/drivable_cars.h"

#include <vector>

#include "content/kit/shooter_media.h"
#include "engine/audio/audio_source.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_object.h"
#include "game/shooter/layers_and_surfaces.h"
#include "game/shooter/vehicles/vehicles.h"
#include "platform/vehicle/car_builders.h"
#include "platform/vehicle/car_models.h"

namespace content {

namespace {

using bl::Color;
using bl::GameObject;
using bl::Vector3;

// Metres from the ground point under the car's middle.
constexpr float kOrigin = 0.6f;  // the root, and the centre of mass
constexpr float kWheelRadius = 0.35f;
// Mounts sit above the wheel centres: with a radius of 0.35 m, a wheel touching the ground has its
// centre 0.29 m below its mount.
constexpr float kMountHeight = 0.64f;
// Half the distance between left and right wheels, since the mounts stand at plus and minus this:
// 1.6 m from side to side.
constexpr float kTrack = 0.8f;

struct Box {
  Vector3 centre, size;
};

// What tells the two cars apart.
struct CarPlan {
  float mass;
  float axle;  // wheel z from the middle
  Brassfire::DriveType drive;
  Box body, cabin;  // colliders
};

// The cabin box starts no higher than the body box ends, so there is no gap between them: the
// sedan's body reaches 0.66 + 0.34 = 1.0 m and its cabin starts at 1.24 - 0.24 = 1.0 m. Change one
// box and the other must follow.
CarPlan PlanOf(DrivableCarKind kind) {
  if (kind == DrivableCarKind::Pickup)
    return {1500, 1.5f, Brassfire::DriveType::AllWheelDrive,
            {{0, 0.72f, 0}, {1.8f, 0.75f, 4.8f}}, {{0, 1.4f, 0.15f}, {1.6f, 0.62f, 1.5f}}};
  return {1200, 1.35f, Brassfire::DriveType::RearWheelDrive,
          {{0, 0.66f, 0}, {1.8f, 0.68f, 4.3f}}, {{0, 1.24f, -0.3f}, {1.5f, 0.48f, 2.5f}}};
}

// --- the pick-up's look: a cab with a bonnet, and an open bed behind ---

const Color kGlass = Color::Hex(0x23303d);
const Color kTrimDark = Color::Hex(0x26282c);
const Color kHeadLamp = Color::Hex(0xf4f0d8);
const Color kTailLamp = Color::Hex(0x7a1414);
constexpr float kPickupWidth = 1.76f;
constexpr float kPickupFront = 2.4f, kPickupRear = -2.4f, kCabBack = -0.65f;

bl::SharedMesh PickupBody() {
  static const bl::SharedMesh mesh = [] {
    bl::MeshBuilder b;
    // White leaves the hue to the tint that Model passes along, so one mesh serves cars of
    // different paint.
    const Color paint = Color::White();
    // Profile points are (z, height) pairs, swept across the car's width.
    b.Extrude({{kCabBack, 0.35f}, {2.3f, 0.35f}, {kPickupFront, 0.6f}, {2.32f, 1.0f}, {0.95f, 1.1f}, {kCabBack, 1.1f}},
              kPickupWidth, paint);
    b.Box({kPickupWidth - 0.2f, 0.07f, 1.05f}, 0.03f, paint, {{0, 1.72f, -0.1f}});  // the cab's roof
    // From the cab's back at -0.65 to the rear at -2.4 the bed is 1.75 m long, with its middle at
    // z -1.525.
    float bed = kCabBack - kPickupRear;
    float bedMiddle = (kCabBack + kPickupRear) / 2;
    b.Box({kPickupWidth, 0.3f, bed}, 0.02f, paint, {{0, 0.5f, bedMiddle}});
    // The side walls are 0.08 m thick and moved in by half of that, so their outer faces stay
    // flush with the body at 0.88 m.
    for (float side : {-1.0f, 1.0f})
      b.Box({0.08f, 0.45f, bed}, 0.02f, paint, {{side * (kPickupWidth / 2 - 0.04f), 0.87f, bedMiddle}});
    b.Box({kPickupWidth, 0.45f, 0.08f}, 0.02f, paint, {{0, 0.87f, kPickupRear + 0.04f}});  // tailgate
    return b.Build("pickup_body");
  }();
  return mesh;
}

bl::SharedMesh PickupTrim() {
  static const bl::SharedMesh mesh = [] {
    bl::MeshBuilder b;
    // The glass runs from 1.08 m to 1.7 m, dipping below the body's top at 1.1 m and into the
    // roof, whose underside is at 1.685 m, so no slit shows between the two meshes.
    b.Extrude({{0.95f, 1.08f}, {0.4f, 1.7f}, {-0.55f, 1.7f}, {kCabBack + 0.04f, 1.08f}}, kPickupWidth - 0.16f, kGlass);
    b.Box({kPickupWidth - 0.1f, 0.06f, kCabBack - kPickupRear}, 0, kTrimDark, {{0, 0.68f, (kCabBack + kPickupRear) / 2}});
    for (float z : {kPickupFront + 0.04f, kPickupRear - 0.04f})
      b.Box({kPickupWidth + 0.06f, 0.22f, 0.16f}, 0.05f, kTrimDark, {{0, 0.42f, z}});
    b.Box({1.0f, 0.24f, 0.04f}, 0.01f, kTrimDark, {{0, 0.74f, kPickupFront + 0.01f}});  // grille
    for (float x : {-0.62f, 0.62f}) {
      b.Box({0.3f, 0.14f, 0.05f}, 0.02f, kHeadLamp, {{x, 0.8f, kPickupFront - 0.03f}});
      // 0.62 * 1.25 puts the tail lamps at 0.775 m; with half a width of 0.07 m they end at 0.845
      // m, inside the body's side.
      b.Box({0.14f, 0.3f, 0.04f}, 0.01f, kTailLamp, {{x * 1.25f, 0.85f, kPickupRear - 0.01f}});
    }
    for (float side : {-1.0f, 1.0f}) {
      b.Box({0.04f, 0.12f, 4.4f}, 0.01f, kTrimDark, {{side * (kPickupWidth / 2 + 0.01f), 0.4f, 0}});
      b.Box({0.16f, 0.12f, 0.08f}, 0.02f, kTrimDark, {{side * (kPickupWidth / 2 + 0.06f), 1.15f, 0.85f}});
      b.Box({0.1f, 0.05f, 1.7f}, 0.02f, kTrimDark, {{side * (kPickupWidth / 2 - 0.04f), 1.12f, -1.55f}});  // bed rails
    }
    return b.Build("pickup_trim");
  }();
  return mesh;
}

// The drawn car under `root`; returns the painted body's renderer.
bl::MeshRenderer* Model(GameObject* root, DrivableCarKind kind, Color paint) {
  GameObject* model = nullptr;
  if (kind == DrivableCarKind::Sedan) {
    model = bl::BuildCarModel(root, "Model", paint, bl::CarShape::Saloon);
  } else {
    model = GameObject::Create("Model", root);
    bl::MeshObject(model, "Body", PickupBody(), {}, paint);
    bl::MeshObject(model, "Trim", PickupTrim(), {}, Color::White(), "car_trim");
  }
  // Heights in the model count from the ground, while the root floats kOrigin above it.
  model->transform.SetLocalPosition({0, -kOrigin, 0});
  // Either branch must leave a child called "Body" with a MeshRenderer, because Explosion needs
  // that renderer.
  return model->transform.Find("Body")->gameObject->GetComponent<bl::MeshRenderer>();
}

// Makes a bare child at a position given from the ground: the seat's 0.4 m becomes 0.4 - 0.6 =
// -0.2 m in the root's space.
GameObject* Empty(GameObject* parent, const std::string& name, Vector3 fromGround) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform.SetLocalPosition(fromGround - Vector3{0, kOrigin, 0});
  return o;
}

bl::AudioSource* Sound(GameObject* o, const char* clip, bool loop, float volume) {
  auto* s = o->AddComponent<bl::AudioSource>();
  s->SetClip(clip);
  s->loop = loop;
  s->volume = volume;
  s->playOnEnable = false;
  s->spatialBlend = 1;
  return s;
}

// Particles rising from the object (its forward turned up).
bl::ParticleSystem* Rising(GameObject* parent, const std::string& name, Vector3 fromGround, const bl::Emitter& e,
                           bool loop) {
  GameObject* o = Empty(parent, name, fromGround);
  o->transform.SetLocalRotation(bl::Quaternion::Euler(-90, 0, 0));
  auto* p = o->AddComponent<bl::ParticleSystem>();
  p->emitter = e;
  p->loop = loop;
  // Looping effects start when their object is enabled, so switching on Burnt lights the wreck; a
  // single burst waits to be played.
  p->playOnEnable = loop;
  p->duration = loop ? 1 : 0.4f;
  return p;
}

void Explosion(GameObject* root, Brassfire::VehicleHP& hp, bl::MeshRenderer* body) {
  bl::Emitter fireball;
  // No steady stream: the 120 particles come out in one burst.
  fireball.rate = 0;
  fireball.burst = 120;
  fireball.lifetime = 1.0f;
  fireball.speed = 8;
  fireball.size = 1.5f;
  fireball.color = Color::Hex(0xff9a2e);
  fireball.coneAngle = 80;
  fireball.gravity = 2;
  hp.explosionParticle = Rising(root, "Explosion", {0, 1.0f, 0}, fireball, false);
  hp.explosionSound = Sound(hp.explosionParticle->gameObject, kit::sound::CarExplosion, false, 1);

  GameObject* burnt = Empty(root, "Burnt", {});
  bl::Emitter smoke;
  smoke.rate = 14;
  smoke.lifetime = 3.5f;
  smoke.speed = 1.6f;
  smoke.size = 1.1f;
  smoke.color = Color::Hex(0x2b2b2b, 0.7f);
  smoke.coneAngle = 15;
  smoke.gravity = -0.3f;  // it rises on its own
  Rising(burnt, "Smoke", {0, 1.2f, 0.6f}, smoke, true);
  bl::Emitter flames;
  flames.rate = 40;
  flames.lifetime = 0.6f;
  flames.speed = 1.6f;
  flames.size = 0.7f;
  flames.color = Color::Hex(0xff6a1a);
  flames.coneAngle = 20;
  Rising(burnt, "Flames", {0.2f, 1.05f, 1.3f}, flames, true);
  // Smoke and flames hang under this one object, so VehicleHP needs a single pointer to show them
  // both.
  burnt->SetActive(false);
  hp.burntLook = burnt;
  hp.burntParts.push_back(body);
}

// A recipe, not an object: the lambda dresses whatever root it is given, and it captures nothing,
// so it can be kept after this call returns.
bl::ObjectTemplate WheelModel() {
  return {"Wheel_Model", [](GameObject& root) {
            root.AddComponent<bl::MeshRenderer>()->builtMesh = bl::CarWheelMesh();
          }};
}

}  // namespace

Brassfire::Vehicle* BuildDrivableCar(GameObject* parent, const std::string& name, DrivableCarKind kind,
                                     Vector3 ground, float yaw, Color paint) {
  const CarPlan plan = PlanOf(kind);
  GameObject* root = GameObject::Create(name, parent);
  root->transform.SetPositionAndRotation(ground + Vector3{0, kOrigin, 0}, bl::Quaternion::Euler(0, yaw, 0));
  bl::MeshRenderer* body = Model(root, kind, paint);

  auto* rb = root->AddComponent<bl::Rigidbody>();
  rb->mass = plan.mass;
  rb->drag = 0.05f;
  rb->angularDrag = 0.5f;
  // On the root, so a shot or a blast finds the car's scripts on what it hit.
  for (const Box& box : {plan.body, plan.cabin}) {
    auto* c = root->AddComponent<bl::BoxCollider>();
    // The pick-up's cabin, centred at 1.4 m, lands 0.8 m above the root.
    c->center = box.centre - Vector3{0, kOrigin, 0};
    c->size = box.size;
    c->material = Brassfire::PhysicMaterialOf(Brassfire::SurfaceOf(Brassfire::SurfaceId::Metal));
  }

  auto* car = root->AddComponent<Brassfire::Vehicle>();
  car->playerSit = Empty(root, "Seat", {-0.4f, 0.4f, -0.1f});
  // Two metres to the left is 1.1 m clear of the body collider's side at 0.9 m, so the driver does
  // not step out into his own car.
  car->playerStand = Empty(root, "Stand", {-2.0f, 0, -0.1f});
  car->idleSound = Sound(Empty(root, "Motor", {0, 0.7f, 1.6f}), kit::sound::CarEngine, true, 0.35f);

  auto* drive = root->AddComponent<Brassfire::WheelDrive>();
  drive->driveType = plan.drive;
  drive->wheelShape = WheelModel();
  // Names and mounts are paired by index, so both arrays must keep the same order.
  const char* names[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
  const Vector3 mounts[4] = {{-kTrack, kMountHeight, plan.axle}, {kTrack, kMountHeight, plan.axle},
                             {-kTrack, kMountHeight, -plan.axle}, {kTrack, kMountHeight, -plan.axle}};
  for (int i = 0; i < 4; ++i) Empty(root, names[i], mounts[i])->AddComponent<bl::WheelCollider>()->radius = kWheelRadius;

  Explosion(root, *root->AddComponent<Brassfire::VehicleHP>(), body);
  // Comes after the last child is made, because it can only reach children that already exist.
  root->SetLayerRecursive(Brassfire::ShooterLayers::Vehicle);
  return car;
}

}  // namespace content

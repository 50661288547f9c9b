/*
 * Assembles the patrolling helicopter from two meshes, a motor sound and a list of stops. The
 * airframe, rotor and sound belong to one body, so they travel together, while the stops hang
 * under the range and stay where they are as the body moves. The Helicopter component is handed
 * the rotor, the sound and the stops; this code only sets them up.
 */
#include "content/scenes/range_1_helicopter.h"

#include <string>

#include "content/kit/shooter_media.h"
#include "engine/audio/audio_source.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_object.h"
#include "game/shooter/layers_and_surfaces.h"
#include "game/shooter/vehicles/helicopter.h"

namespace content {

namespace {

using bl::Color;
using bl::GameObject;
using bl::MeshBuilder;
using bl::Quaternion;
using bl::Vector3;

const Color kBody = Color::Hex(0x1f3a93);  // police blue
const Color kStripe = Color::Hex(0xf2f2f2);
const Color kGlass = Color::Hex(0x2c3e55);
const Color kMetal = Color::Hex(0x3a3d42);

// Cabin, tail boom, fin and skids; the nose points along +z.
bl::SharedMesh Airframe() {
  MeshBuilder b;
  b.Box({1.9f, 1.7f, 3.6f}, 0.5f, kBody, {{0, 1.35f, 0}});
  // Is 0.02 wider than the cabin, so it shows by 0.01 on each side.
  b.Box({1.92f, 0.25f, 3.0f}, 0.05f, kStripe, {{0, 1.1f, -0.1f}});
  b.Box({1.6f, 1.0f, 1.2f}, 0.35f, kGlass, {{0, 1.6f, 1.5f}});
  b.Box({0.45f, 0.45f, 4.2f}, 0.12f, kBody, {{0, 1.75f, -3.6f}});
  b.Box({0.12f, 1.2f, 0.8f}, 0.04f, kBody, {{0, 2.3f, -5.5f}});
  b.Box({1.4f, 0.08f, 0.5f}, 0.02f, kBody, {{0, 1.85f, -5.3f}});
  b.Box({0.5f, 0.35f, 0.7f}, 0.1f, kMetal, {{0, 2.35f, 0}});  // the rotor mast's housing
  for (float side : {-1.0f, 1.0f}) {
    // The skids' undersides lie at y = 0, which puts the body's origin at ground level under the
    // cabin.
    b.Box({0.1f, 0.1f, 3.4f}, 0.03f, kMetal, {{side * 0.85f, 0.05f, 0}});
    for (float z : {-0.8f, 0.8f})
      b.Box({0.08f, 0.55f, 0.08f}, 0.02f, kMetal,
            {{side * 0.75f, 0.32f, z}, Quaternion::Euler(0, 0, side * -15)});
  }
  return b.Build("helicopter_airframe");
}

// Two long blades across each other round the mast.
bl::SharedMesh Blades() {
  MeshBuilder b;
  b.Box({0.3f, 0.25f, 0.3f}, 0.06f, kMetal);
  // Each box runs right through the hub, so two of them make four arms reaching 4.75 m from the
  // mast.
  for (float yaw : {0.0f, 90.0f}) b.Box({9.5f, 0.05f, 0.32f}, 0.01f, kMetal, {{0, 0.1f, 0}, Quaternion::Euler(0, yaw, 0)});
  return b.Build("helicopter_rotor");
}

}  // namespace

void Range1Helicopter(GameObject* range) {
  GameObject* points = GameObject::Create("Helicopter_Points", range);
  // The stops are the corners of a 44 x 28 m rectangle, 3 m higher along the far side.
  struct Stop {
    Vector3 at;
    float moveTime;
  } const stops[] = {
      {{-22, 16, 2}, 7}, {{22, 16, 2}, 9}, {{22, 19, 30}, 7}, {{-22, 19, 30}, 9},
  };
  GameObject* body = GameObject::Create("Helicopter", range);
  body->layer = Brassfire::ShooterLayers::Vehicle;
  bl::MeshObject(body, "Airframe", Airframe(), {});
  // A separate object, so that it can turn without the airframe. The hub's underside at y = 2.425
  // sinks into the housing, whose top is at 2.525.
  GameObject* rotor = bl::MeshObject(body, "Rotor", Blades(), {0, 2.55f, 0});
  auto* motor = body->AddComponent<bl::AudioSource>();
  motor->SetClip(kit::sound::HelicopterRotor);
  motor->loop = true;
  motor->playOnEnable = true;
  motor->volume = 0.6f;
  motor->spatialBlend = 1;
  motor->minDistance = 8;
  motor->maxDistance = 90;

  auto* heli = body->AddComponent<Brassfire::Helicopter>();
  heli->rotor = rotor;
  heli->motorSound = motor;
  for (size_t i = 0; i < std::size(stops); ++i) {
    GameObject* p = GameObject::Create("Point_" + std::to_string(i), points);
    p->transform.SetPosition(stops[i].at);
    // Stops are added in table order, so reordering the table changes the list the component gets.
    heli->points.push_back({p, stops[i].moveTime});
  }
}

}  // namespace content

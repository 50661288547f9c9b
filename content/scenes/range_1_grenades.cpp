/*
 * Turns a fixed table of crates into wooden blocks that physics can push. Each gets the wood
 * surface twice, as a look for the renderer and as a physic material for the collider, and then a
 * rigidbody.
 */
#include "content/scenes/range_1_grenades.h"

#include <string>

#include "content/kit/scene_kit.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/shooter/layers_and_surfaces.h"

namespace content {

namespace {

constexpr float kCrateMass = 2;  // light enough for a blast a few metres off to shove it

// `base` is the underside: the third crate starts at y = 0.7, the height of the two it rests on.
struct Loose {
  bl::Vector3 base;
  float size, yaw;
};
// Behind the parked sedan, by its far side.
constexpr Loose kCrates[] = {
    {{19.6f, 0, 6.5f}, 0.7f, 10},
    {{20.7f, 0, 6.8f}, 0.7f, -25},
    {{20.1f, 0.7f, 6.6f}, 0.6f, 40},
    {{18.7f, 0, 7.1f}, 0.8f, 5},
};

}  // namespace

void Range1LooseCrates(bl::GameObject* range) {
  const Brassfire::Surface& wood = Brassfire::SurfaceOf(Brassfire::SurfaceId::Wood);
  int i = 0;
  for (const Loose& c : kCrates) {
    bl::GameObject* o =
        kit::Block(range, "Loose_Crate_" + std::to_string(i++), c.base, bl::Vector3::One() * c.size, bl::Color::White(), c.yaw);
    o->GetComponent<bl::MeshRenderer>()->SetMaterial({std::string(wood.name), bl::Color::White(), std::string(wood.texture)});
    o->GetComponent<bl::BoxCollider>()->material = Brassfire::PhysicMaterialOf(wood);
    // The rigidbody is what lets the crate move; a collider alone would stay put.
    o->AddComponent<bl::Rigidbody>()->mass = kCrateMass;
  }
}

}  // namespace content

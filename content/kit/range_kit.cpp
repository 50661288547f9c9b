/*
 * Makes a scene_kit Block and swaps in one surface's look and physics, both read from the same
 * Surface entry so they agree.
 */
#include "content/kit/range_kit.h"

#include "content/kit/scene_kit.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/shooter/layers_and_surfaces.h"

namespace kit {

bl::GameObject* SurfaceBlock(bl::GameObject* parent, const std::string& name, Brassfire::SurfaceId id,
                             bl::Vector3 base, bl::Vector3 size, float yaw) {
  const Brassfire::Surface& s = Brassfire::SurfaceOf(id);
  bl::GameObject* o = Block(parent, name, base, size, bl::Color::White(), yaw);
  // White leaves the texture untinted. Block has already added the renderer and collider used
  // here.
  o->GetComponent<bl::MeshRenderer>()->SetMaterial({std::string(s.name), bl::Color::White(), std::string(s.texture)});
  o->GetComponent<bl::BoxCollider>()->material = Brassfire::PhysicMaterialOf(s);
  return o;
}

}  // namespace kit

/*
 * Sets up the layer names and the collision exceptions, and finds a surface in the shared table by
 * material or texture name.
 */
#include "game/shooter/layers_and_surfaces.h"

#include "engine/core/layers.h"
#include "engine/physics/physics_world.h"

namespace Brassfire {

void ShooterLayers::Install() {
  bl::Layers::Define(Player, "Player");
  bl::Layers::Define(Enemy, "Enemy");
  bl::Layers::Define(HitZone, "HitZone");
  bl::Layers::Define(Vehicle, "Vehicle");
  bl::Layers::Define(FirstPerson, "FirstPerson");
  // Only the exceptions are listed; a pair not named here is left as it was.
  bl::Physics::IgnoreLayerCollision(HitZone, Player);
  bl::Physics::IgnoreLayerCollision(HitZone, Enemy);
  bl::Physics::IgnoreLayerCollision(HitZone, HitZone);
  bl::Physics::IgnoreLayerCollision(IgnoreRaycast, Player);
}

const Surface* SurfaceByMaterial(std::string_view materialName) {
  // The first match in table order wins: a name containing both "Wood" and "Metal" gives Metal,
  // which stands earlier.
  for (const Surface& s : kSurfaces)
    if (materialName.find(s.physicMaterial) != std::string_view::npos) return &s;
  return nullptr;
}

// Unlike the material search, this needs the whole name to be equal.
const Surface* SurfaceByTexture(std::string_view textureName) {
  for (const Surface& s : kSurfaces)
    if (textureName == s.texture) return &s;
  return nullptr;
}

bl::PhysicMaterial PhysicMaterialOf(const Surface& surface) {
  return {std::string(surface.physicMaterial), surface.friction, 0.0f};
}

}  // namespace Brassfire

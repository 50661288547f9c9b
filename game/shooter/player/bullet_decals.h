// BulletDecals: which marks a bullet leaves on which surface.
//
// A data asset shared by the bullet templates. For a hit, every entry whose
// surface material name is contained in the hit collider's material name
// ("Metal" in "Metal (Instance)") spawns all its templates at the hit point,
// turned so their up is the surface normal, parented to the hit object. A
// mark lives as long as its particle system's main duration, if it has
// one, else destroyTime seconds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/types.h"

namespace Brassfire {

struct DecalProperty {
  std::string name;
  bl::PhysicMaterial surfacePhysicMaterial;
  std::vector<bl::ObjectTemplate> decalTemplates;
};

struct BulletDecals {
  float destroyTime = 7.5f;
  std::vector<DecalProperty> decalProperties;

  // The entries matching a hit collider's material name, in list order.
  std::vector<const DecalProperty*> Matching(std::string_view hitMaterialName) const;
  // Spawns the marks of every matching entry for this hit.
  void Place(const bl::RaycastHit& hit) const;
};

}  // namespace Brassfire

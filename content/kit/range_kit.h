// Building blocks of the shooting ranges.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace Brassfire {
enum class SurfaceId;
}

namespace kit {

// A solid box of one surface standing on `base` (the middle of its bottom
// face): drawn with the surface's texture, its collider made of the
// surface's material, so bullets, decals and footsteps know what it is.
bl::GameObject* SurfaceBlock(bl::GameObject* parent, const std::string& name, Brassfire::SurfaceId id,
                             bl::Vector3 base, bl::Vector3 size, float yaw = 0);

}  // namespace kit

// The footstep table of the shooter's scenes: one group per surface of the
// surface table, its ground texture and its three step clips.
#pragma once

#include <memory>

#include "game/shooter/player/footsetp_data.h"

namespace kit {

// Built from the textures registered now: call it after the surfaces'
// assets are registered (RegisterSurfaceAssets) and before they are again,
// as a scene builder does. A surface whose texture is missing has no
// texture in its group, so it sounds nothing.
std::shared_ptr<const Brassfire::FootsetpData> SurfaceFootsteps();

}  // namespace kit

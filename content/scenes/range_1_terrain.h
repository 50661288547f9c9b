// The terrain patch of "Range_1": a low grassy mound with a dirt path and a
// concrete pad, where footsteps read the terrain's alpha map.
#pragma once

#include "engine/core/game_object.h"

namespace content {

void Range1Terrain(bl::GameObject* range);

}  // namespace content

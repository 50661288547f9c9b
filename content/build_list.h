// The game's scenes in build order, and the start-up values a run may set.
#pragma once

#include <vector>

#include "engine/core/scene.h"

namespace content {

std::vector<bl::SceneEntry> BuildList();

}  // namespace content

// The game's scenes in build order, and the start-up values a run may set.
#pragma once

#include <vector>

#include "engine/core/scene.h"

namespace content {

std::vector<bl::SceneEntry> BuildList();
// Generates the sounds and pictures the scenes name beyond the engine's own;
// a run calls it once at start-up, before the first scene.
void RegisterMedia();

}  // namespace content

// The game's scenes in build order, and the start-up values a run may set.
#pragma once

#include <vector>

#include "engine/core/scene.h"

namespace content {

std::vector<bl::SceneEntry> BuildList();
// Generates the sounds and pictures the scenes name beyond the engine's own;
// a run calls it once at start-up, before the first scene.
void RegisterMedia();

// Debug-only controls (a level's Complete_Game button) are built into the
// scenes only when asked for: scripted runs pass --debug, players never see them.
void SetDebugControls(bool on);
bool DebugControls();

}  // namespace content

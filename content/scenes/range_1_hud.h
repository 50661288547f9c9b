// "Range_1"'s combat HUD on its own canvas: the crosshair at the centre,
// hit markers round it, the health bar and the radar at the top left, the
// rounds at the top right, the headshot notice above the centre, and the
// get-in / get-out buttons above the touch fire buttons. Every soldier of
// the scene (built before it) gets his marker on the radar.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace content {

bl::GameObject* Range1Hud();
// The same HUD's panels on a canvas of the scene's own, without its manager.
void CombatHudPanels(bl::GameObject* canvas);
// An EnemyRadarableObject on every soldier and a ZombieRadarableObject on
// every zombie at the root of the scene.
void EnemyMarkers(const bl::Scene& scene);
// A radar marker drawn with this picture (kit::picture::RadarEnemy, ...).
bl::ObjectTemplate RadarMarker(const std::string& sprite);

}  // namespace content

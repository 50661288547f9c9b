// What the soldier's and the zombie's debug views draw alike (F3).
//
//   DebugSightLine  eye to where the last sight line hit: green when that
//                   was the player, red when something was in the way, the
//                   rest of the way to him grey
//   DebugRing       a flat ring (the player's noise radius)
#pragma once

#include "engine/math/math.h"
#include "engine/physics/types.h"
#include "engine/render/debug_draw.h"

namespace Brassfire {

void DebugSightLine(bl::Vector3 eye, const bl::RaycastHit& hit, bl::Vector3 playerPoint);
void DebugRing(bl::Vector3 centre, float radius, bl::Color colour);

}  // namespace Brassfire

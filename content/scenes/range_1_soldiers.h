// The soldiers of "Range_1" and the navigation mesh they walk on.
#pragma once

#include "engine/core/game_object.h"

namespace content {

// `range` holds the yard's static boxes (Ground_*, Ledge and Slope are
// walked on, the rest stand in the way); the soldiers go beside it.
void Range1Soldiers(bl::GameObject* range);

}  // namespace content

// What the grenades of "Range_1" have to throw about: loose wooden crates
// on the floor beside the slope, where a grenade thrown from the start
// comes down.
#pragma once

#include "engine/core/game_object.h"

namespace content {

void Range1LooseCrates(bl::GameObject* range);

}  // namespace content

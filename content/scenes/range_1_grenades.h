// What the grenades of "Range_1" have to throw about: loose wooden crates
// on the floor behind the parked sedan, in reach of a grenade going off
// over the car.
#pragma once

#include "engine/core/game_object.h"

namespace content {

void Range1LooseCrates(bl::GameObject* range);

}  // namespace content

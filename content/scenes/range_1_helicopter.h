// The helicopter that patrols the sky over "Range_1".
#pragma once

#include "engine/core/game_object.h"

namespace content {

// A police helicopter flying a loop of four check points over the yard,
// its rotor turning and its motor heard.
void Range1Helicopter(bl::GameObject* range);

}  // namespace content

// The shooting phase of "Game_Play" until the shooter arrives: Char_Main
// (the camera rig behind the officer), Char_Main2 (the officer, posed by
// the police car at the hand-over), Enemy_Shoot (a row of dummies per
// level) and the tap-to-shoot controls on canv_1 and canv_2.
#pragma once

#include "engine/core/game_object.h"

class Game_PLay;

namespace content {

// `level` is the level being played: its dummies are the ones the camera faces.
void BuildShootingPhase(Game_PLay* gm, bl::GameObject* canv1, bl::GameObject* canv2, int level);

}  // namespace content

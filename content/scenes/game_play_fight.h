// The fight of "Game_Play" after the catch, in levels 0, 1, 3 and 4.
//
//   Char_Main    (inactive until the fight) the shooter's GameManager (Home
//                is "Main") and ControlScheme; under it DesktopInput, the
//                camera rig (its lens is Cam_Shoot, taken over when the
//                fight starts, so the intro keeps its camera) and the
//                officer Char_Main2, posed at the police car's door
//   canv_1       the combat HUD (crosshair, health, rounds, radar with the
//                gang on it) and the shooter's pause and loading panels
//                (the chase's own panels end the level), canv_2 the touch
//                panels; both canvases wake at load, drawn only from the
//                fight on
//   Enemy_Shoot_L   the level's soldiers (and in level 3 a zombie), posted by the level table along
//                the criminal's road ahead of Pos_EnMy_Car (FightGround);
//                level 2 has none, its catch ends it
//
// The level's nav mesh comes from its ground and solid boxes (FightArena on
// the level root asks for it at the level's start).
#pragma once

#include <vector>

#include "content/scenes/game_play_level.h"
#include "engine/core/game_object.h"

class Game_PLay;

namespace content {

void BuildFight(Game_PLay* gm, const std::vector<ChaseLevelObjects>& levels, bl::GameObject* canv1,
                bl::GameObject* canv2, int level);

}  // namespace content

// game/parking: the parking mode's scripts.
//
//   GamePlay_PC         "Game_Play_P_Parking": puts the police car on the
//                       current level's start marker and shows that level;
//                       pause, resume, replay, next and home behind the ad
//                       wait overlay (interstitial at 2 s, panel or scene at
//                       6 s); the three control-scheme buttons; Complete
//                       stores the unlock and the coins
//   Player_police_Car   on the police car: the target bay ("Finish") brakes
//                       the car, hides the controls and completes the level
//                       5 s later; parked cars ("Car") switch their animator
//                       on while the car is inside their volume, barriers
//                       ("stoper") lift their arm
//
// The current level is LevelSelection_Police_CarParking::LevelNo. A number
// that the scene has no level for is logged once and level 0 is played.
// Nothing in the mode fails a level.
#pragma once

#include "game/parking/game_play_pc.h"
#include "game/parking/player_police_car.h"

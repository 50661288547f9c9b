// game/chase: the police chase levels of scene "Game_Play".
//
//   Game_PLay             the level controller (Game_PLay::instanceGM): the
//                         level's objects by per-level and fixed-index arrays,
//                         the intro cut-scene Delay_Anim with its skip and
//                         reward step, the driving switches, the hand-over
//                         to shooting (ON_Chase), Complete_Game / fail_Game,
//                         pause, Replay, Next and Home
//   Player_my             on the police car: its body entering a "fail"
//                         volume fails the level
//   FailZone              on a "fail" volume: why the level was lost there
//   Player_my_Sensor      the car's sensor volume ahead of it: the officer
//                         reaching the car starts the drive, traffic close
//                         by stops and honks
//   traffic_stop          a stop zone for traffic cars
//   enemy_Chase_Scritp    the catch on a criminal car (levels 0, 1, 4)
//   enemy_Chase_ScritpL3  the catch of levels 2 and 3
//   Hurdel_Script         an obstacle that blinks and sounds when hit
//   Wheel_roater, Wheel_roaterL3   spin four / two wheels of a moving car
//   Char_Simple           the officer on foot: keyboard and joystick walker
//   SimpleJoystick        the on-foot thumb stick
//   FightArena            on a level's root: the fight's nav mesh, built
//                         while the intro and the drive play
//   FightGround           on a level's Enemy_Shoot: keeps the gang's posts
//                         on the walkable ground wherever the catch was
//   FightLens             on the shooter's camera rig: takes the intro's
//                         camera as its lens when the fight starts
//
// The current level is LevelSelection::LevelNo; a number outside the
// level arrays is logged once and level 0 is played.
#pragma once

#include "game/chase/char_simple.h"
#include "game/chase/enemy_chase_scritp.h"
#include "game/chase/enemy_chase_scritp_l3.h"
#include "game/chase/fail_zone.h"
#include "game/chase/fight_arena.h"
#include "game/chase/fight_ground.h"
#include "game/chase/fight_lens.h"
#include "game/chase/game_play.h"
#include "game/chase/hurdel_script.h"
#include "game/chase/player_my.h"
#include "game/chase/player_my_sensor.h"
#include "game/chase/simple_joystick.h"
#include "game/chase/traffic_stop.h"
#include "game/chase/wheel_roater.h"
#include "game/chase/wheel_roater_l3.h"

namespace chase {
// Forget the level controller (tests; a fresh process).
void ResetStatics();
}  // namespace chase

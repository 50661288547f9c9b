// game/app: the startup chain, the privacy gate, the main menu with the
// profile editor, and the two level lists.
//
//   AdIlizer          first scene: waits 4 s, loads "SP0"
//   SP_000            "SP0": two banners, then "SP1"
//   SP_1111111        "SP1": loads "PP" at once
//   P_P               "PP": the privacy gate (accepted once, for good)
//   S                 a startup overlay that spawns one template
//   Main_menu         "Main": panels by index, coins, sounds, control scheme
//   ProfileManger     the profile editor, previewed every frame
//   LevelSelection    chase level list; LevelSelection::LevelNo
//   LevelSelection_Police_CarParking   parking list; its LevelNo
//   ModesSelection    "Modes_Selection": back to the menu or on to a list
//   ShooterMenuHome   "Shooter_Menu": back to the main menu after an ad break
#pragma once

#include "game/app/ad_il_izer.h"
#include "game/app/level_selection.h"
#include "game/app/level_selection_police_car_parking.h"
#include "game/app/main_menu.h"
#include "game/app/modes_selection.h"
#include "game/app/p_p.h"
#include "game/app/profile_manger.h"
#include "game/app/s.h"
#include "game/app/shooter_menu_home.h"
#include "game/app/sp_000.h"
#include "game/app/sp_1111111.h"

namespace app_flow {
// Current level numbers back to 0, no list asked of the menu (a fresh
// process; tests).
void ResetStatics();
}  // namespace app_flow

// game/shooter/ui/menu: the screens of the shooter's own menu scene.
//
//   Menu            start screen: play, settings, exit
//   Settings        auto-shoot and the two touchpad sensitivities
//   WeaponChoose    the weapon preview; showing a weapon chooses it
//   LocationChoose  the range to play, with LocationInfo entries
//   Downloading     loads the chosen range behind a progress bar
#pragma once

#include "game/shooter/ui/menu/downloading.h"
#include "game/shooter/ui/menu/location_choose.h"
#include "game/shooter/ui/menu/menu.h"
#include "game/shooter/ui/menu/settings.h"
#include "game/shooter/ui/menu/weapon_choose.h"

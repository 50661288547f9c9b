// game/shooter/enemies: the soldiers and zombies of the shooting phase.
//
//   enemy_behaviour.h        the soldier: detection, its eight states, hits and deaths
//   enemy_weapon.h           its gun
//   enemy_damagable.h        hit zones on its body colliders, the head's raising headshots
//   enemy_health_bar.h       the bar over its head
//   enemy_behaviour_debug.h  what it sees and does, in the debug view
//   enemy_settings.h         its settings records; waypoint.h its patrol stops
//   zombie_behaviour.h       the zombie: its seven states and its blow
//   zombie_damagable.h       its hit zones; zombie_health_bar.h its bar
//   zombie_behaviour_debug.h what it sees and does, in the debug view
//   enemy_generator.h        soldiers in waves
#pragma once

#include "game/shooter/enemies/enemy_behaviour.h"
#include "game/shooter/enemies/enemy_behaviour_debug.h"
#include "game/shooter/enemies/enemy_damagable.h"
#include "game/shooter/enemies/enemy_health_bar.h"
#include "game/shooter/enemies/enemy_settings.h"
#include "game/shooter/enemies/enemy_weapon.h"
#include "game/shooter/enemies/waypoint.h"
#include "game/shooter/enemies/enemy_generator.h"
#include "game/shooter/enemies/zombie_behaviour.h"
#include "game/shooter/enemies/zombie_behaviour_debug.h"
#include "game/shooter/enemies/zombie_damagable.h"
#include "game/shooter/enemies/zombie_health_bar.h"

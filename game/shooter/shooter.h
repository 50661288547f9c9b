// game/shooter: the third-person shooting phase, one library over
// player/, enemies/, camera/, vehicles/ and ui/.
//
//   layers_and_surfaces.h        layers, query masks, collision matrix, surfaces
//   player/player_behaviour.h    the officer on foot: walk, run, crouch, jump, spine and hand IK;
//                                armed: aim, fire, reload, inventory, health and death
//   player/player_weapon.h       a firearm: magazine, cooldown, reload, scope pose
//   player/*_bullet.h            bullets in flight, their hits and decals
//   player/weapon_pick_up.h      weapons lying in the level
//   player/weapon_sway.h, player/player_autoshoot.h   drift while aiming, fire at a soldier
//   camera/tps_camera.h          the over-the-shoulder camera and its states
//   enemies/enemies.h            the soldiers, their guns, hit zones, health bars, debug view
//   vehicles/vehicles.h          the cars the officer drives
//   ui/ui.h                      the controls and the input model
//
// Statics outlive a runtime; tests call Brassfire::ResetShooterStatics()
// (with Korvel::ResetStatics()) between cases.
#pragma once

#include "game/shooter/camera/tps_camera.h"
#include "game/shooter/enemies/enemies.h"
#include "game/shooter/layers_and_surfaces.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/player/abstract_bullet.h"
#include "game/shooter/player/bullet_decals.h"
#include "game/shooter/player/enemy_bullet.h"
#include "game/shooter/player/player_autoshoot.h"
#include "game/shooter/player/player_bullet.h"
#include "game/shooter/player/player_weapon.h"
#include "game/shooter/player/weapon_pick_up.h"
#include "game/shooter/player/weapon_pick_up_additional.h"
#include "game/shooter/player/weapon_sway.h"
#include "game/shooter/ui/ui.h"
#include "game/shooter/vehicles/vehicles.h"

namespace Brassfire {

// Tests only: the input model at rest, the keyboard-and-mouse scheme, no player.
void ResetShooterStatics();

}  // namespace Brassfire

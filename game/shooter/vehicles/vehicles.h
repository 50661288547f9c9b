// game/shooter/vehicles: the cars of the shooting phase and the helicopter.
//
//   vehicle.h                 the car: seat, stand point, motor sound, run-overs
//   wheel_drive.h             steering, motor and brakes on the physics wheels
//   vehicle_hp.h              the one-shot explosion
//   player_vehicle_ability.h  the officer finds a car, gets in and out
//   helicopter.h              the helicopter flying its patrol loop
#pragma once

#include "game/shooter/vehicles/helicopter.h"
#include "game/shooter/vehicles/player_vehicle_ability.h"
#include "game/shooter/vehicles/vehicle.h"
#include "game/shooter/vehicles/vehicle_hp.h"
#include "game/shooter/vehicles/wheel_drive.h"

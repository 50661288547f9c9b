/*
 * Spins two wheels per frame through the shared SpinWheels helper.
 */
#include "game/chase/wheel_roater_l3.h"

#include "engine/core/core.h"
#include "game/chase/wheel_roater.h"

void Wheel_roaterL3::OnFrame() { chase::SpinWheels(Wheeels, 2, speed * bl::Time::DeltaTime()); }

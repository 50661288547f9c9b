// What the controls ask about the player: is he driving, is he unarmed,
// which weapon slot is in hand. With no player in the scene: on foot,
// armed, no slot.
#pragma once

#include "game/shooter/player/player_behaviour.h"

namespace Brassfire::PlayerStatus {

inline bool IsDrivingVehicle() { return PlayerBehaviour::instance && PlayerBehaviour::instance->IsDrivingVehicle; }
inline bool IsUnarmedMode() { return PlayerBehaviour::instance && PlayerBehaviour::instance->IsUnarmedMode; }
inline int CurrentWeaponIndex() { return PlayerBehaviour::instance ? PlayerBehaviour::instance->CurrentWeaponIndex : -1; }

}  // namespace Brassfire::PlayerStatus

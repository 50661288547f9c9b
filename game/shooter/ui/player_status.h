// What the controls ask about the player: is he driving, is he unarmed,
// which weapon slot is in hand.
//
// The player's controller is not in the shooter yet. Until it is, these
// answer for an armed player on foot with no weapon slot (-1); the issue
// that brings the player reads them from PlayerBehaviour::instance here,
// the one place the controls learn about him.
#pragma once

namespace Brassfire::PlayerStatus {

inline bool IsDrivingVehicle() { return false; }
inline bool IsUnarmedMode() { return false; }
inline int CurrentWeaponIndex() { return -1; }

}  // namespace Brassfire::PlayerStatus

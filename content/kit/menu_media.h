// Pictures of the shooter's menu and panels, generated at start-up: a plan
// of each range for the location choice ("location_range_1",
// "location_range_2") and the weapon wheel's slot, plain and lit
// ("weapon_slot", "weapon_slot_selected").
#pragma once

namespace kit {

inline constexpr const char* kLocationRange1 = "location_range_1";
inline constexpr const char* kLocationRange2 = "location_range_2";
inline constexpr const char* kWeaponSlot = "weapon_slot";
inline constexpr const char* kWeaponSlotSelected = "weapon_slot_selected";

// Safe to call more than once.
void RegisterMenuMedia();

}  // namespace kit

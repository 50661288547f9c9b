// Pictures of the HUDs and menus, drawn at start-up (no image files):
//
//   "icon_siren", "icon_lights", "icon_music", "icon_controls"   driving toggles
//   "icon_sound"      the menu's sound setting
//   "icon_off"        a red slash laid over an icon whose switch is off
//   "pedal_gas", "pedal_brake", "steer_wheel", "steer_left", "steer_right"
//   "arrow"           a plain arrow pointing up (guidance, minimap marker)
//   "coin_cash", "coin_star"   the two coin kinds (TotalCash, TotalCash2)
//   "check"           a tick (a finished level, a chosen setting)
//
// White shapes on clear ground unless said otherwise, so an image's colour
// tints them. Safe to call more than once.
#pragma once

namespace kit {

void RegisterHudIcons();

// The two coin kinds, as the menus and the completion panels name them.
inline constexpr const char* kCashName = "Cash";
inline constexpr const char* kStarName = "Stars";

}  // namespace kit

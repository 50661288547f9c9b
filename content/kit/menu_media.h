// Pictures of the shooter's menu, generated at start-up: a plan of each
// range for the location choice ("location_range_1", "location_range_2").
#pragma once

namespace kit {

inline constexpr const char* kLocationRange1 = "location_range_1";
inline constexpr const char* kLocationRange2 = "location_range_2";

// Safe to call more than once.
void RegisterMenuMedia();

}  // namespace kit

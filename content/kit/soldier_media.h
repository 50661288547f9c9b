// The soldiers' generated sounds: "soldier_shot", a short rifle crack.
#pragma once

namespace kit {

inline constexpr const char* kSoldierShot = "soldier_shot";

// Registers them; calling it again is harmless.
void RegisterSoldierMedia();

}  // namespace kit

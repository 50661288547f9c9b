// Sounds and pictures of the grenade and the helicopter, generated at
// start-up: "helicopter" (the rotor's beat, looping cleanly) and the
// grenade's pictures: "grenade_ring" (the countdown's radial fill) and
// "blast_puff" (one soft puff of the explosion). The grenade's beep and
// explosion are in the shooter's media. Safe to call more than once.
#pragma once

namespace kit {

namespace picture {
inline constexpr const char* GrenadeRing = "grenade_ring";
inline constexpr const char* BlastPuff = "blast_puff";
}  // namespace picture

void RegisterGrenadeAndRotorMedia();

}  // namespace kit

// The shooting phase's sounds and pictures, generated at start-up (no files).
//
// Sounds: a shot per weapon kind ("shot_rifle"), "dry_fire", "reload",
// "weapon_change", "zoom_in" / "zoom_out" (scope), "player_hit", bullet
// hits per surface ("hit_metal"), "jump", "land", three footsteps per
// surface (the surface table's step clips), "grenade_beep",
// "grenade_explosion", "zombie_growl", "zombie_blow", "helicopter" (rotor),
// "engine" (car), "car_explosion".
// Pictures: "crosshair_peaceful", "crosshair_enemy", "hit_marker" (an arrow
// pointing up), "health_bar", "radar_disc", "radar_player",
// "radar_enemy", "radar_zombie", "joystick_ring", "joystick_knob",
// "touchpad", an icon per weapon kind ("icon_sniper", and "icon_grenade"),
// a bullet decal per surface (the surface table's decal).
// Surfaces are the shooter's surface table (game/shooter/layers_and_surfaces.h).
// Builders name them through the helpers below, never by hand-typed strings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Brassfire {
struct Surface;
}

namespace kit {

// Weapon kinds that have their own shot and icon.
inline constexpr std::string_view kWeaponKinds[] = {"pistol", "rifle", "shotgun", "sniper"};

namespace sound {
inline constexpr const char* DryFire = "dry_fire";
inline constexpr const char* Reload = "reload";
inline constexpr const char* WeaponChange = "weapon_change";
inline constexpr const char* ZoomIn = "zoom_in";
inline constexpr const char* ZoomOut = "zoom_out";
inline constexpr const char* PlayerHit = "player_hit";
inline constexpr const char* Jump = "jump";
inline constexpr const char* Land = "land";
inline constexpr const char* GrenadeBeep = "grenade_beep";
inline constexpr const char* GrenadeExplosion = "grenade_explosion";
inline constexpr const char* ZombieGrowl = "zombie_growl";
inline constexpr const char* ZombieBlow = "zombie_blow";
inline constexpr const char* HelicopterRotor = "helicopter";
inline constexpr const char* CarEngine = "engine";
inline constexpr const char* CarExplosion = "car_explosion";
std::string Shot(std::string_view weaponKind);
std::string BulletHit(const Brassfire::Surface& surface);
}  // namespace sound

namespace picture {
inline constexpr const char* CrosshairPeaceful = "crosshair_peaceful";
inline constexpr const char* CrosshairEnemy = "crosshair_enemy";
inline constexpr const char* HitMarker = "hit_marker";
inline constexpr const char* HealthBar = "health_bar";
inline constexpr const char* RadarDisc = "radar_disc";
inline constexpr const char* RadarPlayer = "radar_player";
inline constexpr const char* RadarEnemy = "radar_enemy";
inline constexpr const char* RadarZombie = "radar_zombie";
inline constexpr const char* JoystickRing = "joystick_ring";
inline constexpr const char* JoystickKnob = "joystick_knob";
inline constexpr const char* Touchpad = "touchpad";
inline constexpr const char* GrenadeIcon = "icon_grenade";
std::string WeaponIcon(std::string_view weaponKind);
}  // namespace picture

// Generates and registers every sound and picture above; safe to call more
// than once (the second call finds them and does nothing).
void RegisterShooterMedia();
// Every name above, for checks.
std::vector<std::string> ShooterSounds();
std::vector<std::string> ShooterPictures();

}  // namespace kit

// What every shooting range has besides its layout.
#pragma once

namespace bl {
class Canvas;
}

namespace content {

// The four touch panels on their canvas "Mobile_Input" (with its manager).
bl::Canvas* RangeTouchControls();
// The pause, end-of-game and loading panels on "Shooter_Panels", and the
// weapon wheels.
void BuildShooterPanels();
// The weapon wheel of each control scheme, each on its own canvas drawn
// only while its scheme plays: "Weapon_Choice" (held key, mouse) and
// "Weapon_Choice_Touch" (tap, hold to drop).
void BuildWeaponWheels();

}  // namespace content

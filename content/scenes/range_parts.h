// What every shooting range has besides its layout.
#pragma once

namespace bl {
class Canvas;
class GameObject;
}

namespace content {

// The four touch panels on their canvas "Mobile_Input" (with its manager).
bl::Canvas* RangeTouchControls();
// The same four panels and their manager on a canvas of the scene's own.
void RangeTouchPanels(bl::GameObject* canvas);
// The pause, end-of-game and loading panels on "Shooter_Panels", and the
// weapon wheels.
void BuildShooterPanels();
// The pause and loading panels alone on `canvas`, without a manager (a
// scene whose own panels end the game has no use for Finish).
void BuildPauseAndLoadingPanels(bl::GameObject* canvas);
// The weapon wheel of each control scheme, each on its own canvas drawn
// only while its scheme plays: "Weapon_Choice" (held key, mouse) and
// "Weapon_Choice_Touch" (tap, hold to drop).
void BuildWeaponWheels();

}  // namespace content

// What every shooting range has besides its layout.
#pragma once

namespace bl {
class Canvas;
}

namespace content {

// The four touch panels on their canvas "Mobile_Input" (with its manager).
bl::Canvas* RangeTouchControls();
// The pause, end-of-game and loading panels on "Shooter_Panels".
void BuildShooterPanels();

}  // namespace content

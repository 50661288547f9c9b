/*
 * Clears the shooter's static state, which would otherwise outlive a runtime.
 */
#include "game/shooter/shooter.h"

namespace Brassfire {

void ResetShooterStatics() {
  InputController::Clear();
  ControlScheme::ResetStatics();
  PlayerBehaviour::instance = nullptr;
  UI::Radar::instance = nullptr;
}

}  // namespace Brassfire

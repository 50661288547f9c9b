/*
 * Clears the event channels first, then the game-state flags, between tests.
 */
#include "game/framework/framework.h"

namespace Korvel {

void ResetStatics() {
  Events::ResetAll();
  Brassfire::GameManager::ResetStatics();
}

}  // namespace Korvel

/*
 * Calls the listeners in list order on each frame of a hold.
 */
#include "game/shooter/ui/pointer_stay.h"

namespace Brassfire::UI {

void PointerStay::OnFrame() {
  if (!_isPointerStay) return;
  // Calling an empty std::function would throw, so unset entries are skipped.
  for (const auto& listener : pointerStayEvent)
    if (listener) listener();
}

}  // namespace Brassfire::UI

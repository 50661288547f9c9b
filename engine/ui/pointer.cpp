/*
 * Derives the event mask from the callbacks currently set, so adding or clearing one changes the
 * next query.
 */
#include "engine/ui/pointer.h"

namespace bl {

uint32_t PointerCallbacks::PointerMask() const {
  return (onDown ? kPointerDown : 0u) | (onUp ? kPointerUp : 0u) | (onClick ? kPointerClick : 0u) |
         (onDrag ? kPointerDrag : 0u) | (onEnter ? kPointerEnter : 0u) | (onExit ? kPointerExit : 0u);
}

}  // namespace bl

// SDL events to the input layer: keys, mouse (buttons, motion, wheel; raw
// motion while the cursor is locked), typed text and touches. The mouse's
// left button is also the UI pointer (the input layer passes it on), so the
// on-screen touch controls work with a mouse.
#pragma once

#include <cstdint>

#include "engine/input/key.h"

union SDL_Event;

namespace bl::gl {

class Window;

// Our key for an SDL scancode; Key::None for keys the game has no name for.
Key KeyFromScancode(int scancode);

class SdlInput {
 public:
  // Feeds one event; false when it is not input.
  bool Feed(const SDL_Event& e, const Window& window);

  // Touch ids handed to the input layer: 100 + slot, clear of script ids.
  static constexpr int kFirstTouchId = 100;

 private:
  int TouchSlot(int64_t finger, bool claim);
  static constexpr int kSlots = 10;
  int64_t fingers_[kSlots] = {};
  bool used_[kSlots] = {};
};

}  // namespace bl::gl

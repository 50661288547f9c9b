/*
 * Turns SDL events into calls on the input layer, with positions in drawable pixels and the origin
 * at the bottom-left. Feed handles one event at a time and uses KeyFromScancode for keys and
 * TouchSlot for fingers. The slot tables are the only state kept between events; a slot is held
 * from finger down to finger up.
 */
#include "engine/render/gl/sdl_input.h"

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/render/gl/window.h"

namespace bl::gl {

// The range arithmetic needs Key's letters, digits 1 to 9 and F1 to F12 to be consecutive and in
// SDL's order. Zero has its own case because SDL places it after 9.
Key KeyFromScancode(int sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + sc - SDL_SCANCODE_F1);
  switch (sc) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    default: return Key::None;
  }
}

// Looks for the finger's existing slot before claiming a free one, so a finger never holds two.
// Returns -1 for an unknown finger when not claiming, or when all slots are taken.
int SdlInput::TouchSlot(int64_t finger, bool claim) {
  for (int i = 0; i < kSlots; ++i)
    if (used_[i] && fingers_[i] == finger) return i;
  if (!claim) return -1;
  for (int i = 0; i < kSlots; ++i)
    if (!used_[i]) {
      used_[i] = true;
      fingers_[i] = finger;
      return i;
    }
  return -1;  // more fingers than the game follows
}

// Returns true for any input event type, even when nothing is passed on, such as an unmapped key.
// With a height of 1440 and a scale of 2, a mouse y of 100 becomes 1440 - 200 = 1240.
bool SdlInput::Feed(const SDL_Event& e, const Window& w) {
  // Window coordinates (top-left origin) to drawable pixels with the origin at the bottom-left.
  auto pixel = [&](float x, float y) {
    return Vector2{x * w.PixelScaleX(), static_cast<float>(w.Height()) - y * w.PixelScaleY()};
  };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key k = KeyFromScancode(e.key.keysym.scancode);
      if (k != Key::None) Input::FeedKey(k, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_TEXTINPUT: Input::FeedText(e.text.text); return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // the finger events carry it
      // Relative mode has no meaningful cursor position, so only the movement is fed. Its y is
      // negated because SDL counts downwards.
      if (SDL_GetRelativeMouseMode())
        Input::FeedMouseDelta({static_cast<float>(e.motion.xrel) * w.PixelScaleX(),
                               -static_cast<float>(e.motion.yrel) * w.PixelScaleY()});
      else
        Input::FeedMouseMove(pixel(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
            : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (b < 0) return true;
      // The pointer goes down where the button was pressed, even if no motion came first.
      if (!SDL_GetRelativeMouseMode())
        Input::FeedMouseMove(pixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      Input::FeedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    }
    case SDL_MOUSEWHEEL:
      Input::FeedWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as 0..1 of the window, so they scale by the drawable size
      // directly: y = 0.25 at height 1080 gives 810.
      Vector2 p{e.tfinger.x * static_cast<float>(w.Width()), (1.0f - e.tfinger.y) * static_cast<float>(w.Height())};
      // Only a finger down may claim a slot, so moves and releases of an untracked finger are
      // dropped.
      int slot = TouchSlot(static_cast<int64_t>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
      if (slot < 0) return true;
      int id = kFirstTouchId + slot;
      if (e.type == SDL_FINGERDOWN) Input::FeedPointerDown(id, p);
      if (e.type == SDL_FINGERMOTION) Input::FeedPointerMove(id, p);
      if (e.type == SDL_FINGERUP) {
        Input::FeedPointerUp(id, p);
        // Freed only after the release is fed; the next finger down can then reuse this slot and
        // its touch id.
        used_[slot] = false;
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace bl::gl

/*
 * Checks KeyFromScancode by passing its result through KeyName and comparing the text, so a wrong
 * entry in either one fails.
 */
#include "engine/render/gl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(SdlInputTest, ScancodesMapToTheGamesKeyNames) {
  // Keypad Enter is expected to share the name "Return".
  struct Case {
    int scancode;
    const char* name;
  } cases[] = {
      {SDL_SCANCODE_A, "A"},         {SDL_SCANCODE_Z, "Z"},          {SDL_SCANCODE_0, "0"},
      {SDL_SCANCODE_1, "1"},         {SDL_SCANCODE_9, "9"},          {SDL_SCANCODE_F1, "F1"},
      {SDL_SCANCODE_F12, "F12"},     {SDL_SCANCODE_SPACE, "Space"},  {SDL_SCANCODE_KP_ENTER, "Return"},
      {SDL_SCANCODE_LSHIFT, "Left Shift"}, {SDL_SCANCODE_RCTRL, "Right Ctrl"}, {SDL_SCANCODE_LEFT, "Left"},
      {SDL_SCANCODE_ESCAPE, "Escape"}, {SDL_SCANCODE_BACKSPACE, "Backspace"},
  };
  for (const Case& c : cases) EXPECT_EQ(bl::KeyName(bl::gl::KeyFromScancode(c.scancode)), c.name) << c.scancode;
  // Scancodes with no matching game key must give Key::None, not a neighbouring key.
  EXPECT_EQ(bl::gl::KeyFromScancode(SDL_SCANCODE_CAPSLOCK), bl::Key::None);
  EXPECT_EQ(bl::gl::KeyFromScancode(SDL_SCANCODE_F13), bl::Key::None);
}

}  // namespace

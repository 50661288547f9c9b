// Keys by name: letters "A".."Z", digits "0".."9", "Space", "Escape",
// "Return", "Backspace", "Tab", "Delete", "Left Shift", "Right Shift",
// "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt", "Up", "Down", "Left",
// "Right", "F1".."F12" ("Enter" is "Return"). Names match case-insensitively.
#pragma once

#include <string_view>

namespace bl {

enum class Key : int {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Space, Escape, Return, Backspace, Tab, Delete,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Up, Down, Left, Right,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

constexpr int kKeyCount = static_cast<int>(Key::Count);

// Key::None for an unknown name.
Key KeyFromName(std::string_view name);
// "Left Shift", "A", "0" ...; "" for Key::None.
std::string_view KeyName(Key key);
// Mouse buttons by name for scripts: "Mouse 0" (left), "Mouse 1" (right),
// "Mouse 2" (middle); -1 for anything else.
int MouseButtonFromName(std::string_view name);
// Digit key for 0..9 (the weapon slots use them in order).
Key DigitKey(int digit);

}  // namespace bl

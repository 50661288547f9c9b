/*
 * Translates between Key values and their names through one table, built on first use and indexed
 * by the numeric value of the key. Lookups by name scan that table and ignore case, while KeyName
 * indexes it directly and returns a view into its static strings. Mouse buttons have no slot in
 * the table and are matched against names built on the spot.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>
#include <string>

namespace bl {

namespace {

const std::array<std::string, kKeyCount>& Names() {
  static const std::array<std::string, kKeyCount> names = [] {
    std::array<std::string, kKeyCount> n{};
    // Relies on A..Z, Digit0..Digit9 and F1..F12 each being consecutive in the enum. A key added
    // there needs an entry here too: an empty slot would match an empty name in KeyFromName.
    for (int i = 0; i < 26; ++i) n[static_cast<int>(Key::A) + i] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i < 10; ++i) n[static_cast<int>(Key::Digit0) + i] = std::string(1, static_cast<char>('0' + i));
    for (int i = 0; i < 12; ++i) n[static_cast<int>(Key::F1) + i] = std::string("F").append(std::to_string(i + 1));
    auto set = [&](Key k, const char* s) { n[static_cast<int>(k)] = s; };
    set(Key::Space, "Space");
    set(Key::Escape, "Escape");
    set(Key::Return, "Return");
    set(Key::Backspace, "Backspace");
    set(Key::Tab, "Tab");
    set(Key::Delete, "Delete");
    set(Key::LeftShift, "Left Shift");
    set(Key::RightShift, "Right Shift");
    set(Key::LeftCtrl, "Left Ctrl");
    set(Key::RightCtrl, "Right Ctrl");
    set(Key::LeftAlt, "Left Alt");
    set(Key::RightAlt, "Right Alt");
    set(Key::Up, "Up");
    set(Key::Down, "Down");
    set(Key::Left, "Left");
    set(Key::Right, "Right");
    return n;
  }();
  return names;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter because tolower is undefined for negative char values.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

Key KeyFromName(std::string_view name) {
  const auto& n = Names();
  for (int i = 1; i < kKeyCount; ++i)
    if (SameName(n[i], name)) return static_cast<Key>(i);
  // The table holds one name per key, so the alias is tested apart.
  if (SameName(name, "Enter")) return Key::Return;
  return Key::None;
}

std::string_view KeyName(Key key) {
  int i = static_cast<int>(key);
  return i > 0 && i < kKeyCount ? std::string_view(Names()[i]) : std::string_view();
}

int MouseButtonFromName(std::string_view name) {
  for (int b = 0; b < 3; ++b)
    if (SameName(name, "Mouse " + std::to_string(b))) return b;
  return -1;
}

Key DigitKey(int digit) {
  return digit >= 0 && digit <= 9 ? static_cast<Key>(static_cast<int>(Key::Digit0) + digit) : Key::None;
}

}  // namespace bl

// ShortcutKeys: keys that press on-screen buttons, for keyboard players.
//
// Each binding names its keys and an ordered list of buttons. When one of
// the keys goes down, the first button of the list that a tap would reach
// right now (active, on an enabled canvas, top-most at its centre,
// interactable) is pressed through its own click listeners, exactly as a
// tap would press it. A button behind a panel, an overlay or an ad is not
// reached, so one list can hold every button the key stands for in a scene
// (a pause panel's Resume before the driving display's pause button).
// Bindings with `notWhileTyping` do nothing while a text field takes keys
// (Return ends the edit there instead).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/key.h"

namespace bl {

class Button;

class ShortcutKeys : public Component {
 public:
  struct Binding {
    std::vector<Key> keys;
    std::vector<Ref<Button>> buttons;
    bool notWhileTyping = false;
  };
  std::vector<Binding> bindings;

  void Bind(std::vector<Key> keys, std::vector<Button*> buttons, bool notWhileTyping = false);
  // The button a key of `b` would press now, or null.
  static Button* Target(const Binding& b);
  // True when a tap at the button's centre would reach it.
  static bool Reachable(const Button* button);

  void OnFrame() override;
  void OnAfterFrame() override;

 private:
  bool typing_ = false;  // a text field had the keys at the end of the last frame
};

}  // namespace bl

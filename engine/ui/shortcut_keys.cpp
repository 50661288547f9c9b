/*
 * Turns key presses into button clicks, using a hit test at each button's centre so that whatever
 * covers a button also blocks its key. OnFrame clicks the first reachable button of each pressed
 * binding, and OnAfterFrame records whether a field had focus for the next frame's check.
 */
#include "engine/ui/shortcut_keys.h"

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace bl {

namespace {
// An object counts as under itself, so both the button's own graphic and a label inside it pass.
bool IsUnder(const GameObject* o, const GameObject* root) {
  for (const Transform* t = o ? &o->transform : nullptr; t; t = t->Parent())
    if (t->gameObject == root) return true;
  return false;
}
}  // namespace

void ShortcutKeys::Bind(std::vector<Key> keys, std::vector<Button*> buttons, bool notWhileTyping) {
  Binding b;
  b.keys = std::move(keys);
  for (Button* button : buttons) b.buttons.emplace_back(button);
  b.notWhileTyping = notWhileTyping;
  bindings.push_back(std::move(b));
}

bool ShortcutKeys::Reachable(const Button* button) {
  if (!button || button->IsDestroying() || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
  GameObject* o = button->gameObject;
  Canvas* canvas = Canvas::Of(o);
  UiRect* rect = UiRect::Of(o);
  Vector2 centre;
  if (!canvas || !canvas->IsActiveAndEnabled() || !rect || !Ui::ScreenCenter(rect, centre)) return false;
  Graphic* top = Ui::Raycast(centre);
  return top && IsUnder(top->gameObject, o);
}

Button* ShortcutKeys::Target(const Binding& b) {
  for (const Ref<Button>& button : b.buttons)
    if (Reachable(button.Get())) return button.Get();
  return nullptr;
}

void ShortcutKeys::OnFrame() {
  UiSystem* ui = Ui::System();
  // Return may already have ended the edit in this frame; last frame's flag keeps the same key
  // press from also clicking a button.
  bool typing = typing_ || (ui && ui->focused.Get());
  for (const Binding& b : bindings) {
    if (b.notWhileTyping && typing) continue;
    bool pressed = false;
    // Two keys of one binding going down together still give one click.
    for (Key k : b.keys) pressed = pressed || Input::GetKeyDown(k);
    if (!pressed) continue;
    if (Button* button = Target(b)) button->OnPointerClick(PointerEvent{});
  }
}

void ShortcutKeys::OnAfterFrame() {
  UiSystem* ui = Ui::System();
  typing_ = ui && ui->focused.Get();
}

}  // namespace bl

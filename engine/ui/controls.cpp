/*
 * Turns pointer events and typed characters into control state and tells listeners when that state
 * changes. Clicks and drags must first pass Usable, which checks the control's own flag, its
 * component state and the alpha groups above it; setters called from code skip that check. The
 * notifying setters store the new value before they call out, so a listener that reads the control
 * sees the new state. Text entry hangs on the one focused field held by the UI system, and OnFrame
 * edits only that field.
 */
#include "engine/ui/controls.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace bl {

namespace {

bool Usable(const Component* c, bool interactable) {
  return interactable && c->IsActiveAndEnabled() && GroupsInteractable(c->gameObject);
}

// The arguments are taken by value, so each listener gets the value as it was at the change, even
// if an earlier listener sets the control again.
template <class... A, class L>
void Notify(Component* owner, const char* what, const L& listeners, A... args) {
  auto copy = listeners;  // a listener may change the list
  for (const auto& fn : copy)
    if (fn) Runtime::Current().Call(owner, what, [&] { fn(args...); });
}

// Drops the last UTF-8 character.
void PopChar(std::string& s) {
  // Bytes of the form 10xxxxxx continue a character, so popping goes on until a lead byte is gone:
  // for C3 A9, A9 is dropped, then C3 ends the loop.
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

// Counts the bytes that start a character, so C3 A9 counts as one.
int CountChars(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

bool Button::IsInteractable() const { return Usable(this, interactable); }

void Button::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  Notify(this, "button click", onClick);
}

float Slider::Clamp(float v) const {
  // NaN equals nothing, so letting it through would make SetValue report a change on every call.
  if (std::isnan(v)) v = minValue;
  // The bounds may be given in reverse: 10 to 0 still clamps to 0..10.
  float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  float c = Clamp(v);
  // Compared after clamping, so pushing a slider at its end further out notifies nobody.
  if (c == value_) return;
  value_ = c;
  Notify(this, "slider value changed", onValueChanged, value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

float Slider::NormalizedValue() const {
  return maxValue == minValue ? 0.0f : Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::FollowPointer(const PointerEvent& e) {
  if (!Usable(this, interactable)) return;
  UiRect* r = UiRect::Of(gameObject);
  Vector2 local;
  if (!r || !Ui::ScreenPointToLocal(r, e.position, e.camera, local)) return;
  Rect rect = r->LocalRect();
  if (rect.width <= 0) return;
  // rect.x is the left edge relative to the pivot. With width 200 and a centred pivot it is -100,
  // so local.x 50 gives 150 / 200 = 0.75. A pointer past either end is clamped in SetValue.
  SetNormalizedValue((local.x - rect.x) / rect.width);
}

void Toggle::ShowMark() {
  if (checkmark) checkmark->SetEnabled(on_);
}

void Toggle::SetIsOn(bool on) {
  if (on == on_) return;
  on_ = on;
  ShowMark();
  Notify(this, "toggle value changed", onValueChanged, on_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  on_ = on;
  ShowMark();
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (Usable(this, interactable)) SetIsOn(!on_);
}

void InputField::Show() {
  if (!textComponent) return;
  caretShown_ = Focused() && std::fmod(Time::UnscaledNow() - caretFrom_, 1.0) < 0.6;
  std::string shown = caretShown_ ? text_ + "|" : text_;
  if (textComponent->text != shown) textComponent->text = std::move(shown);
}

void InputField::Highlight(bool on) {
  // Focusing a focused field again must stop here; otherwise the tint would be saved as the
  // frame's own colour.
  if (!frame || on == highlighted_) return;
  highlighted_ = on;
  if (on) frameColor_ = frame->color;
  frame->color = on ? focusColor : frameColor_;
}

void InputField::SetText(std::string text) {
  if (characterLimit > 0)
    while (CountChars(text) > characterLimit) PopChar(text);
  if (text == text_) return;
  text_ = std::move(text);
  Show();
  Notify(this, "input field value changed", onValueChanged, text_);
}

bool InputField::Focused() const {
  UiSystem* u = Ui::System();
  return u && u->focused.Get() == this;
}

void InputField::Focus() {
  UiSystem* u = Ui::System();
  if (!u || !Usable(this, interactable)) return;
  // The old field ends first, because EndEdit does nothing once the focus has moved on.
  if (InputField* other = u->focused.Get(); other && other != this) other->EndEdit();
  u->focused = this;
  caretFrom_ = Time::UnscaledNow();
  Highlight(true);
  Show();
}

void InputField::EndEdit() {
  UiSystem* u = Ui::System();
  if (!u || u->focused.Get() != this) return;
  // Focus is cleared before the listeners run, so Show drops the caret and a listener may focus
  // another field.
  u->focused = nullptr;
  Highlight(false);
  Show();
  Notify(this, "input field end edit", onEndEdit, text_);
}

void InputField::OnPointerClick(const PointerEvent&) { Focus(); }

void InputField::OnFrame() {
  if (!Focused()) return;
  std::string_view typed = Input::InputString();
  if (typed.empty()) {
    bool blink = std::fmod(Time::UnscaledNow() - caretFrom_, 1.0) < 0.6;
    if (blink != caretShown_) Show();
    return;
  }
  caretFrom_ = Time::UnscaledNow();
  // Edits gather in a copy, so several keys in one frame cause at most one change notification.
  std::string t = text_;
  bool submit = false;
  for (size_t i = 0; i < typed.size();) {
    unsigned char c = static_cast<unsigned char>(typed[i]);
    // The lead byte gives the length: 110xxxxx is 2 bytes, 1110xxxx is 3, 11110xxx is 4; anything
    // else is taken as 1.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    std::string_view ch = typed.substr(i, n);
    i += n;
    if (c == '\b') {
      PopChar(t);
    } else if (c == '\n' || c == '\r') {
      submit = true;
      break;
    } else if (c >= 0x20 && (characterLimit <= 0 || CountChars(t) < characterLimit)) {
      t += ch;
    }
  }
  // The text is stored before submit and end edit are reported, so both carry the final text.
  SetText(std::move(t));
  if (submit) {
    Notify(this, "input field submit", onSubmit, text_);
    EndEdit();
  }
}

void InputField::OnDisable() { EndEdit(); }

}  // namespace bl

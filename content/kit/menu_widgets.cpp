/*
 * Builds the shooter's button, checkbox, slider and progress bar out of ui_kit rectangles,
 * pictures and labels. The checkbox, slider and progress bar share one look: a dark track on the
 * root object with a blue picture over it. Callbacks are attached only if the caller passes one.
 * SliderFill reads its slider anew in OnFrame, so the drawing needs no change event.
 */
#include "content/kit/menu_widgets.h"

#include <cmath>
#include <string>

#include "content/kit/ui_kit.h"
#include "engine/ui/ui.h"
#include "game/framework/button_scale.h"

namespace kit {

namespace {
const bl::Color kTrack = bl::Color::Hex(0x0b1628);
const bl::Color kFill = bl::Color::Hex(0x5ab0ff);
}  // namespace

Korvel::UI::ButtonScale* ScaleButton(bl::GameObject* parent, const std::string& name, const std::string& caption,
                                     bl::Vector2 anchor, bl::Vector2 pos, bl::Vector2 size,
                                     std::function<void()> onClick, bl::Color color) {
  // The object's clear image takes the finger; the face under `target` shrinks and scales in.
  bl::GameObject* o = Rect(parent, name, anchor, pos, size);
  o->AddComponent<bl::Image>()->color = bl::Color::Clear();
  auto* b = o->AddComponent<Korvel::UI::ButtonScale>();
  // The caption is a child of the face, so it scales along with it. Its text size follows the
  // height: a button 100 high gets a size of 45.
  b->target = Picture(o, "Face", "", kCentre, {0, 0}, size, color);
  Label(b->target->gameObject, "Caption", caption, kCentre, {0, 0}, size, size.y * 0.45f);
  if (onClick) b->onClick.push_back(std::move(onClick));
  return b;
}

bl::Toggle* CheckBox(bl::GameObject* parent, const std::string& name, bl::Vector2 anchor, bl::Vector2 pos,
                     float size, std::function<void()> onChanged) {
  bl::GameObject* o = Rect(parent, name, anchor, pos, {size, size});
  o->AddComponent<bl::Image>()->color = kTrack;
  auto* t = o->AddComponent<bl::Toggle>();
  bl::Image* tick = Picture(o, "Checkmark", "check", kCentre, {0, 0}, {size * 0.8f, size * 0.8f}, kFill);
  // The tick covers the middle of the box; without this it could take touches meant for the toggle
  // below.
  tick->hitTest = false;
  t->checkmark = tick;
  // Starts unticked without a notification. The caller sets any stored state afterwards.
  t->SetIsOnWithoutNotify(false);
  // The new state is dropped here, so onChanged has to read it from the toggle.
  if (onChanged) t->onValueChanged.push_back([fn = std::move(onChanged)](bool) { fn(); });
  return t;
}

bl::Slider* SliderBar(bl::GameObject* parent, const std::string& name, bl::Vector2 anchor, bl::Vector2 pos,
                      bl::Vector2 size, float min, float max, std::function<void()> onChanged) {
  bl::GameObject* o = Rect(parent, name, anchor, pos, size);
  o->AddComponent<bl::Image>()->color = kTrack;
  auto* s = o->AddComponent<bl::Slider>();
  s->minValue = min;
  s->maxValue = max;
  auto* shown = o->AddComponent<SliderFill>();
  // Set after the component is added; until then OnFrame finds a null slider and returns.
  shown->slider = s;
  shown->fill = Picture(o, "Fill", "", kCentre, {0, 0}, size, kFill);
  shown->fill->hitTest = false;
  shown->fill->fill = bl::Image::Fill::Horizontal;
  shown->figures = Label(o, "Value", "", kRight, {60, 0}, {100, size.y}, 26);
  if (onChanged) s->onValueChanged.push_back([fn = std::move(onChanged)](float) { fn(); });
  return s;
}

bl::Image* ProgressBar(bl::GameObject* parent, const std::string& name, bl::Vector2 anchor, bl::Vector2 pos,
                       bl::Vector2 size) {
  bl::GameObject* o = Rect(parent, name, anchor, pos, size);
  o->AddComponent<bl::Image>()->color = kTrack;
  bl::Image* fill = Picture(o, "Foreground", "", kCentre, {0, 0}, size, kFill);
  fill->fill = bl::Image::Fill::Horizontal;
  // A new bar shows empty until the caller sets an amount.
  fill->SetFillAmount(0);
  return fill;
}

void SliderFill::OnFrame() {
  if (!slider) return;
  if (fill) fill->SetFillAmount(slider->NormalizedValue());
  if (figures) {
    // Rounds to the nearest whole number, halves away from zero: 2.5 shows 3, and a 0..1 slider
    // shows only 0 or 1.
    std::string v = std::to_string(static_cast<int>(std::lround(slider->Value())));
    // An unchanged figure leaves the label's text untouched.
    if (figures->text != v) figures->text = v;
  }
}

}  // namespace kit

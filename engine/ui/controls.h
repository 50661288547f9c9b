// Controls: buttons, sliders, toggles and input fields.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer.h"

namespace bl {

class Text;
class Graphic;

class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;
  // Run in order on each click; a failing action is logged, the rest still run.
  std::vector<std::function<void()>> onClick;
  void AddClick(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
  // Interactable, and no alpha group above says otherwise.
  bool IsInteractable() const;
  uint32_t PointerMask() const override { return kPointerClick; }
  void OnPointerClick(const PointerEvent& e) override;
};

class Slider : public Component, public PointerHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  std::vector<std::function<void(float)>> onValueChanged;

  float Value() const { return value_; }
  // Clamped to min..max (rounded with wholeNumbers); listeners hear changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

  uint32_t PointerMask() const override { return kPointerDown | kPointerDrag; }
  void OnPointerDown(const PointerEvent& e) override { FollowPointer(e); }
  void OnPointerDrag(const PointerEvent& e) override { FollowPointer(e); }

 private:
  float Clamp(float v) const;
  void FollowPointer(const PointerEvent& e);
  float value_ = 0;
};

class Toggle : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Graphic* checkmark = nullptr;  // shown while on
  std::vector<std::function<void(bool)>> onValueChanged;

  bool IsOn() const { return on_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  uint32_t PointerMask() const override { return kPointerClick; }
  void OnPointerClick(const PointerEvent& e) override;

 private:
  bool on_ = false;
  void ShowMark();
};

// Takes typed text while focused (a click focuses it, a press elsewhere or
// Return ends the edit). Backspace removes the last character. While
// focused the shown text ends in a blinking caret (on for the first 0.6 s
// of each second of real time from the focus or the last key) and `frame`,
// if set, takes `focusColor`.
class InputField : public Component, public PointerHandler {
 public:
  bool interactable = true;
  int characterLimit = 0;  // 0: no limit
  Text* textComponent = nullptr;  // shows the text
  Graphic* frame = nullptr;       // the field's background, tinted while focused
  Color focusColor = Color::Hex(0xfff3b0);
  std::vector<std::function<void(const std::string&)>> onValueChanged;
  std::vector<std::function<void(const std::string&)>> onSubmit;
  std::vector<std::function<void(const std::string&)>> onEndEdit;

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  bool Focused() const;
  void Focus();
  void EndEdit();

  uint32_t PointerMask() const override { return kPointerClick; }
  void OnPointerClick(const PointerEvent& e) override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void Show();
  void Highlight(bool on);
  std::string text_;
  double caretFrom_ = 0;
  bool caretShown_ = false;
  bool highlighted_ = false;
  Color frameColor_;
};

}  // namespace bl

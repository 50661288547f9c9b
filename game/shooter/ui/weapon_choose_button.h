// WeaponChooseButton: one slot of the weapon choice panel.
//
// Shows the slot's weapon icon and its rounds; the panel sets buttonID to
// the slot it shows, -1 for an empty one. The pointer entering lights the
// button and raises onSelected(buttonID); leaving puts the normal picture
// back and raises onDeselected(buttonID).
//
// WeaponChooseButtonMobile adds the finger's press: each press makes at
// most one request, a drop once the finger has stayed a second (game time)
// or a swap when it is lifted on the button before that; sliding off resets
// the timer and asks nothing. Showing the panel again resets it. A finger
// is pressed as it enters; the mouse, which also hovers, only once its
// button goes down on the slot.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer.h"
#include "game/framework/event.h"

namespace bl {
class Image;
class Text;
}  // namespace bl

namespace Brassfire::UI {

// The callbacks a button raises to its panel: (object, method) handlers
// like the bus's, but private to the button and never traced.
template <class... Args>
class ButtonCallback {
 public:
  void operator+=(const Korvel::Handler<Args...>& h) { handlers_.push_back(h); }
  void operator-=(const Korvel::Handler<Args...>& h) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (*it == h) {
        handlers_.erase(it);
        return;
      }
  }
  void Invoke(Args... args) const {
    std::vector<Korvel::Handler<Args...>> now = handlers_;  // a handler may change the list
    for (const auto& h : now) h.Invoke(args...);
  }
  int Count() const { return static_cast<int>(handlers_.size()); }

 private:
  std::vector<Korvel::Handler<Args...>> handlers_;
};

class WeaponChooseButton : public bl::Component, public bl::PointerHandler {
 public:
  int buttonID = -1;
  std::string spriteButton;
  std::string spriteButtonSelected;
  bl::Image* imageWeapon = nullptr;
  bl::Text* textInfo = nullptr;
  ButtonCallback<int> onSelected;
  ButtonCallback<int> onDeselected;
  bl::Image* buttonImage = nullptr;  // found when created

  void OnCreate() override;

  void SetInfo(const std::string& text);
  // No icon ("") leaves the picture fully transparent; colour is kept.
  void SetWeaponIcon(const std::string& icon);

  uint32_t PointerMask() const override { return bl::kPointerEnter | bl::kPointerExit; }
  void OnPointerEnter(const bl::PointerEvent& e) override;
  void OnPointerExit(const bl::PointerEvent& e) override;

 protected:
  void ShowPicture(const std::string& sprite);
};

class WeaponChooseButtonMobile : public WeaponChooseButton {
 public:
  static constexpr float timeToDrop = 1.0f;
  float pressedTime = 0;
  bool isPressed = false;
  bool isUsed = false;
  ButtonCallback<> requestWeaponSwap;
  ButtonCallback<> requestWeaponDrop;

  void OnEnable() override;
  void OnFrame() override;

  uint32_t PointerMask() const override {
    return WeaponChooseButton::PointerMask() | bl::kPointerDown | bl::kPointerClick;
  }
  void OnPointerEnter(const bl::PointerEvent& e) override;
  void OnPointerDown(const bl::PointerEvent& e) override;
  void OnPointerExit(const bl::PointerEvent& e) override;
  void OnPointerClick(const bl::PointerEvent& e) override;
};

}  // namespace Brassfire::UI

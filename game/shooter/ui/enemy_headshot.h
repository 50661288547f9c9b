// EnemyHeadshot: the headshot notice. Each headshot of a soldier or zombie
// fades the label in (0.3 s), holds it 1.5 s and fades it out (0.3 s); a
// new one restarts from nothing. Shown with the scene, deaf to pause.
#pragma once

#include "game/framework/canvas_element.h"

namespace Brassfire::UI {

class EnemyHeadshot : public Korvel::UI::CanvasElement {
 public:
  static constexpr float kFade = 0.3f, kHold = 1.5f;

  Korvel::Core::Base* info = nullptr;  // the label

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;
  void OnHeadshot();

 private:
  void Wire(bool on);
};

}  // namespace Brassfire::UI

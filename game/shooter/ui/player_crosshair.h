// PlayerCrosshair: the crosshair at the screen centre, the enemy one while
// the aim rests on a soldier or zombie (or a part of one), else the
// peaceful one. Both are off while the player is unarmed, throws a
// grenade, drives, looks through a first-person scope, or runs (unless
// showCrosshairWhileRunning). Set every frame while he lives; shown with
// the scene and on resume, hidden on pause and on his death.
#pragma once

#include "game/framework/canvas_element.h"

namespace bl {
class Image;
}

namespace Brassfire {
class PlayerBehaviour;
}

namespace Brassfire::UI {

class PlayerCrosshair : public Korvel::UI::CanvasElement {
 public:
  bl::Image* peacefulCrosshair = nullptr;
  bl::Image* enemyCrosshair = nullptr;
  bool showCrosshairWhileRunning = true;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnFrame() override;

 private:
  void Wire(bool on);
  void Set(bool peaceful, bool enemy);
  PlayerBehaviour* _player = nullptr;
};

}  // namespace Brassfire::UI

// Stand-ins that let the first shooting range be played before the
// shooter's player, camera and pause panel are in it; the issues that bring
// those replace these.
//
//   RangePauseOverlay  a plain pause panel: shown on GamePaused, hidden on
//                      resume, replay and go-home; Resume raises
//                      GameResumeRequested
//   RangeViewer        a walking eye: turns and walks with the input model,
//                      at eye height over whatever ground is below it
#pragma once

#include "engine/core/component.h"
#include "game/framework/canvas_element.h"

namespace content {

class RangePauseOverlay : public Korvel::UI::CanvasElement {
 public:
  void Subscribe() override;
  void Unsubscribe() override;
  void OnResume();
};

class RangeViewer : public bl::Component {
 public:
  float walkSpeed = 4;
  float runSpeed = 7;
  float eyeHeight = 1.7f;
  float degreesPerUnit = 1;  // look delta to degrees

  void OnCreate() override;
  void OnFrame() override;

 private:
  float yaw_ = 0;
  float pitch_ = 0;
};

}  // namespace content

// A stand-in that lets the first shooting range be paused before the
// shooter's pause panel is in it; the issue that brings that replaces it.
//
//   RangePauseOverlay  a plain pause panel: shown on GamePaused, hidden on
//                      resume, replay and go-home; Resume raises
//                      GameResumeRequested
#pragma once

#include "game/framework/canvas_element.h"

namespace content {

class RangePauseOverlay : public Korvel::UI::CanvasElement {
 public:
  void Subscribe() override;
  void Unsubscribe() override;
  void OnResume();
};

}  // namespace content

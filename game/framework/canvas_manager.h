// CanvasManager: wires every panel below its object to the event bus.
//
// When created it finds all CanvasElements below it (inactive ones too) and,
// one by one, activates each, calls its Subscribe and deactivates it again:
// every panel starts hidden and hears its channels while hidden. When
// destroyed it calls every panel's Unsubscribe.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/framework/base.h"
#include "game/framework/canvas_element.h"

namespace Korvel::UI {

class CanvasManager : public Core::Base {
 public:
  std::vector<bl::Ref<CanvasElement>> canvasElements;

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Korvel::UI

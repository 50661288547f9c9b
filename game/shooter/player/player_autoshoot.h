// PlayerAutoshoot: fires by itself while a live soldier is under the
// crosshair (the player's FireHitObject, judged by its root object).
// Zombies do not set it off. With useSavedData the stored auto-shoot
// setting ("AutoShot") decides whether it runs.
#pragma once

#include "engine/core/component.h"

namespace Brassfire {

class PlayerBehaviour;

class PlayerAutoshoot : public bl::Component {
 public:
  bool isEnabled = true;
  bool useSavedData = true;
  PlayerBehaviour* player = nullptr;

  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace Brassfire

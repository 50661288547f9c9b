// ZombieRadarableObject: a zombie's radar marker, gone at his death (the
// ZobmieKilled that names him; other zombies' deaths leave it be).
#pragma once

#include "game/shooter/ui/radarable_object.h"

namespace Brassfire {

class ZombieBehaviour;

class ZombieRadarableObject : public UI::RadarableObject {
 public:
  ZombieBehaviour* zombie = nullptr;

  void OnCreate() override;
  void OnDestroy() override;
  void OnEnemyKilled(ZombieBehaviour* killed);
};

}  // namespace Brassfire

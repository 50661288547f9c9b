// EnemyRadarableObject: a soldier's radar marker, gone at his death (the
// EnemyKilled that names him; other soldiers' deaths leave it be).
#pragma once

#include "game/shooter/ui/radarable_object.h"

namespace Brassfire {

class EnemyBehaviour;

class EnemyRadarableObject : public UI::RadarableObject {
 public:
  EnemyBehaviour* enemy = nullptr;

  void OnCreate() override;
  void OnDestroy() override;
  void OnEnemyKilled(EnemyBehaviour* killed);
};

}  // namespace Brassfire

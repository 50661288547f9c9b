// EnemyRadarableObject: a soldier's radar marker, gone at his death (the
// EnemyKilled that names him; other soldiers' deaths leave it be).
//
// Zombies get theirs the same way (ZombieRadarableObject on ZobmieKilled)
// when they come.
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

// EnemyGenerator: soldiers in waves, the next when the last one falls.
//
// Before its first frame it spawns wave 0: one copy of the wave's template
// at each spawn point (its position and rotation), each counted alive.
// Every EnemyKilled counts one down, whoever made that soldier (soldiers
// placed in the scene by hand count too); when the count falls from 1 to
// 0 the next wave spawns. After the last wave the index stays past the end
// and kills only count down. A wave without spawn points spawns nothing
// and leaves the count as it was, so the generator waits for a later kill.
// Each wave spawned writes a "wave" trace line (index, spawned, alive).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Brassfire {

class EnemyBehaviour;

struct GenerationWave {
  bl::ObjectTemplate enemyTemplate;           // a soldier
  std::vector<bl::GameObject*> spawnPoints;  // one soldier each
};

class EnemyGenerator : public bl::Component {
 public:
  std::vector<GenerationWave> generationWaves;

  void OnStart() override;
  void OnDestroy() override;

  void SpawnEnemies();
  void OnEnemyKilled(EnemyBehaviour* enemy);

  int CurrentWaveIndex() const { return _currentWaveIndex; }
  int AliveEnemies() const { return _aliveEnemies; }

 private:
  int _currentWaveIndex = 0;
  int _aliveEnemies = 0;
  bool subscribed_ = false;
};

}  // namespace Brassfire

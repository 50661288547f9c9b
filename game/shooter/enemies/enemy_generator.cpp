/*
 * Drives the waves from kill events: start-up spawns the first one, and the kill that empties the
 * alive count advances the index and spawns the next. The index and the count are the state that
 * links the two.
 */
#include "game/shooter/enemies/enemy_generator.h"

#include "engine/core/trace.h"
#include "game/framework/events.h"

namespace Brassfire {

using Korvel::Bind;
using Korvel::Events;

void EnemyGenerator::OnStart() {
  SpawnEnemies();
  Events::EnemyKilled += Bind<&EnemyGenerator::OnEnemyKilled>(this);
  subscribed_ = true;
}

void EnemyGenerator::OnDestroy() {
  if (subscribed_) Events::EnemyKilled -= Bind<&EnemyGenerator::OnEnemyKilled>(this);
  subscribed_ = false;
}

void EnemyGenerator::SpawnEnemies() {
  // Once the index has passed the last wave this return ends the chain.
  if (_currentWaveIndex < 0 || static_cast<size_t>(_currentWaveIndex) >= generationWaves.size()) return;
  const GenerationWave& wave = generationWaves[static_cast<size_t>(_currentWaveIndex)];
  int spawned = 0;
  for (bl::GameObject* point : wave.spawnPoints) {
    // An empty slot is skipped before counting, so the wave does not wait for a soldier never
    // made.
    if (!point) continue;
    bl::GameObject::Spawn(wave.enemyTemplate, point->transform.Position(), point->transform.Rotation());
    ++_aliveEnemies;
    ++spawned;
  }
  if (bl::Trace::Enabled())
    bl::Trace::Emit("wave", {{"generator", gameObject->Path()},
                             {"index", _currentWaveIndex},
                             {"spawned", spawned},
                             {"alive", _aliveEnemies}});
}

void EnemyGenerator::OnEnemyKilled(EnemyBehaviour* /*enemy*/) {
  // The test reads the count before the decrement: with 3 alive, the kills read 3, 2 and 1, and
  // only the last goes on.
  if (_aliveEnemies-- != 1) return;
  ++_currentWaveIndex;
  SpawnEnemies();
}

}  // namespace Brassfire

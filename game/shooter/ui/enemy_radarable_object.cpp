/*
 * Ties a radar marker to the enemy component found on its own object at creation, then listens to
 * every kill until destroyed and drops the marker only when the victim is that one.
 */
#include "game/shooter/ui/enemy_radarable_object.h"

#include "engine/core/game_object.h"
#include "game/framework/events.h"
#include "game/shooter/enemies/enemy_behaviour.h"

namespace Brassfire {

using Korvel::Bind;
using Korvel::Events;

void EnemyRadarableObject::OnCreate() {
  enemy = GetComponent<EnemyBehaviour>();
  Events::EnemyKilled += Bind<&EnemyRadarableObject::OnEnemyKilled>(this);
}

void EnemyRadarableObject::OnDestroy() {
  Events::EnemyKilled -= Bind<&EnemyRadarableObject::OnEnemyKilled>(this);
  RadarableObject::OnDestroy();
}

void EnemyRadarableObject::OnEnemyKilled(EnemyBehaviour* killed) {
  // The null test comes first because enemy may itself be null, and two nulls would compare equal.
  if (killed && killed == enemy) DestroyRadarableObject();
}

}  // namespace Brassfire

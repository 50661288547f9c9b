/*
 * Ties a radar marker to the zombie component on its own object and removes the marker when that
 * zombie is reported killed.
 */
#include "game/shooter/ui/zombie_radarable_object.h"

#include "engine/core/game_object.h"
#include "game/framework/events.h"
#include "game/shooter/enemies/zombie_behaviour.h"

namespace Brassfire {

using Korvel::Bind;
using Korvel::Events;

void ZombieRadarableObject::OnCreate() {
  zombie = GetComponent<ZombieBehaviour>();
  Events::ZobmieKilled += Bind<&ZombieRadarableObject::OnEnemyKilled>(this);
}

void ZombieRadarableObject::OnDestroy() {
  Events::ZobmieKilled -= Bind<&ZombieRadarableObject::OnEnemyKilled>(this);
  RadarableObject::OnDestroy();
}

void ZombieRadarableObject::OnEnemyKilled(ZombieBehaviour* killed) {
  // Without the null test, a marker with no zombie would match a null event.
  if (killed && killed == zombie) DestroyRadarableObject();
}

}  // namespace Brassfire

/*
 * Requests the mesh region once at start. The centre is local to this object, so it is turned into
 * a world point first.
 */
#include "game/chase/fight_arena.h"

#include <string>

#include "engine/core/log.h"
#include "engine/nav/navigation.h"

void FightArena::OnStart() {
  bl::Navigation* nav = bl::Navigation::Instance();
  if (!nav) {
    bl::Log::Error(gameObject->Path() + ": no navigation in this run; the soldiers will stand still");
    return;
  }
  nav->RequestRegionBuild(transform->TransformPoint(center), size);
}

/*
 * Moves the lens under the container once and clears its local pose; if either is unset, it logs
 * and changes nothing.
 */
#include "game/chase/fight_lens.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

void FightLens::OnCreate() {
  if (!lens || !container) {
    bl::Log::Error(gameObject->Path() + ": FightLens needs its lens and container");
    return;
  }
  lens->SetParent(container, false);
  lens->SetLocalPosition({});
  lens->SetLocalRotation(bl::Quaternion::Identity());
}

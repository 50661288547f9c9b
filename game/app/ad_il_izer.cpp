/*
 * Starts a routine with the scene that waits, then loads the next scene.
 */
#include "game/app/ad_il_izer.h"

#include "engine/core/scene.h"
#include "game/framework/store_keys.h"

void AdIlizer::OnStart() { StartRoutine(Delay()); }

bl::Routine AdIlizer::Delay() {
  co_await bl::Seconds(4);
  bl::Scenes::Load(SceneNames::SP0);
}

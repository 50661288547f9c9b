/*
 * Covers the screen at once, then changes scene when the shared ad break has run its 6 s.
 */
#include "game/app/shooter_menu_home.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/app/scene_transitions.h"
#include "game/framework/store_keys.h"

void ShooterMenuHome::Main_Menu() {
  if (overlay) overlay->SetActive(true);
  StartRoutine(app_flow::AdBreak(4, [] { bl::Scenes::Load(SceneNames::Main); }));
}

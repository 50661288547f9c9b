/*
 * Passes engine notifications on as framework events, from an object that outlives scene loads.
 * Focus and pause both end in Paused or Resumed, which set the time scale first, if asked to, so
 * listeners already see the new value.
 */
#include "game/framework/application_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/framework/events.h"

namespace Korvel::Core {

void ApplicationManager::OnCreate() {
  bl::GameObject::KeepAcrossLoads(gameObject);
  bl::Scenes::AddLoadedListener(this, [this](bl::Scene& scene) { OnSceneLoaded(scene); });
}

// The listener captures `this`, so it must not outlive the component.
void ApplicationManager::OnDestroy() { bl::Scenes::RemoveLoadedListener(this); }

void ApplicationManager::OnSceneLoaded(bl::Scene& /*scene*/) { Events::SceneLoaded.Call(); }

void ApplicationManager::OnAppFocus(bool focused) {
  if (focused)
    Resumed();
  else
    Paused();
}

void ApplicationManager::OnAppPause(bool paused) {
  if (paused)
    Paused();
  else
    Resumed();
}

void ApplicationManager::Paused() {
  if (isNeedToChangeTimeScale) bl::Time::SetTimeScale(0);
  Events::ApplicationPaused.Call();
}

void ApplicationManager::Resumed() {
  // Sets exactly 1; a slower or faster scale from before the pause is not restored.
  if (isNeedToChangeTimeScale) bl::Time::SetTimeScale(1);
  Events::ApplicationResumed.Call();
}

}  // namespace Korvel::Core

/*
 * Lets a start with stored acceptance straight through; otherwise it hides the overlay and waits
 * for Accepted. Both ways meet in delay_Load.
 */
#include "game/app/p_p.h"

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/store/store.h"
#include "game/app/scene_refs.h"
#include "game/app/scene_transitions.h"
#include "game/framework/store_keys.h"

void P_P::OnStart() {
  if (bl::Store::Instance().GetInt(StoreKeys::PrivacyPolicy) == StoreKeys::PrivacyAccepted)
    StartRoutine(delay_Load());
  else
    app_flow::SetActive(Loading, false);
}

void P_P::Accepted() {
  bl::Store::Instance().SetInt(StoreKeys::PrivacyPolicy, StoreKeys::PrivacyAccepted);
  StartRoutine(delay_Load());
}

void P_P::Open_Link(const std::string& link) { bl::App::OpenUrl(link); }

bl::Routine P_P::delay_Load() {
  // No coroutine itself: it hands on the one from AdBreak, so the overlay is already up when
  // StartRoutine gets it.
  app_flow::SetActive(Loading, true);
  return app_flow::AdBreak(3, [] { bl::Scenes::Load(SceneNames::Main); });
}

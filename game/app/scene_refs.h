// Small helpers for the scripts' editor-set arrays: a missing entry is a
// scene wiring fault, logged once per call site instead of crashing.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/ads/ad_manager.h"

namespace app_flow {

inline bl::GameObject* Entry(const std::vector<bl::GameObject*>& list, int i, const char* field) {
  if (i < 0 || i >= static_cast<int>(list.size()) || !list[i]) {
    bl::Log::Error(std::string(field) + "[" + std::to_string(i) + "] is not set in the scene");
    return nullptr;
  }
  return list[i];
}

inline void SetActive(const std::vector<bl::GameObject*>& list, int i, bool active, const char* field) {
  if (bl::GameObject* o = Entry(list, i, field)) o->SetActive(active);
}

inline void SetActive(bl::GameObject* o, bool active) {
  if (o) o->SetActive(active);
}

// Ad calls are fire-and-forget; with no ad service there is nothing to call.
template <class F>
void WithAds(F&& f) {
  if (AdManager::instance) f(*AdManager::instance);
}

}  // namespace app_flow

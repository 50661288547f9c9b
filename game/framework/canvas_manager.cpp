#include "game/framework/canvas_manager.h"

#include "engine/core/game_object.h"

namespace Korvel::UI {

void CanvasManager::OnCreate() {
  canvasElements.clear();
  for (CanvasElement* e : gameObject->GetComponentsInChildren<CanvasElement>(true)) canvasElements.emplace_back(e);
  for (auto& ref : canvasElements) {
    CanvasElement* e = ref.Get();
    if (!e) continue;
    e->gameObject->SetActive(true);
    e->SubscribeOnce();
    e->gameObject->SetActive(false);
  }
}

// Panels destroyed with the manager are still reachable here: a destroyed
// tree is freed only after every OnDestroy in it has run.
void CanvasManager::OnDestroy() {
  for (auto& ref : canvasElements)
    if (CanvasElement* e = ref.Get()) e->UnsubscribeOnce();
}

}  // namespace Korvel::UI

/*
 * Turns stored unlock keys into the look of a level list. It only opens entries and never locks
 * one, so a list must start out locked in its scene.
 */
#include "game/app/level_unlock.h"

#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "game/app/scene_refs.h"
#include "game/framework/store_keys.h"

namespace app_flow {

void UnlockLevels(const LevelListEntries& list, const std::function<std::string(int)>& keyOf,
                  std::string_view lastKey) {
  bl::Store& store = bl::Store::Instance();
  for (int i = 0; i < static_cast<int>(list.buttons.size()); ++i) {
    // Skips rather than stops, so a gap in the stored progress does not keep later entries shut.
    if (store.GetInt(keyOf(i)) != StoreKeys::LevelUnlocked) continue;
    if (bl::GameObject* b = Entry(list.buttons, i, "UnLockbtn"))
      if (auto* button = b->GetComponent<bl::Button>()) button->interactable = true;
    SetActive(list.secondMarks, i, false, "UnLockbtn2");
    SetActive(list.lockMarks, i, false, "Lockbtn");
    // Repeats with the same result for each opened entry, and does not run while none is open.
    if (store.GetInt(lastKey) == StoreKeys::LastLevelDone) SetActive(list.secondMarks, 4, false, "UnLockbtn2");
  }
}

}  // namespace app_flow

// Opening level-list entries from stored progress; both lists share it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {
class GameObject;
}

namespace app_flow {

struct LevelListEntries {
  const std::vector<bl::GameObject*>& lockMarks;    // Lockbtn
  const std::vector<bl::GameObject*>& buttons;      // UnLockbtn; its length is the entry count
  const std::vector<bl::GameObject*>& secondMarks;  // UnLockbtn2
};

// Entry i opens when the key of i holds 1: its button becomes interactable and
// both marks hide; then, if `lastKey` holds 4, the second mark of entry 4 hides.
void UnlockLevels(const LevelListEntries& list, const std::function<std::string(int)>& keyOf,
                  std::string_view lastKey);

}  // namespace app_flow

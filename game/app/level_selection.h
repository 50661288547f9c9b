#pragma once

#include <vector>

#include "engine/core/component.h"

// The chase level list. `LevelNo` is the current chase level of the whole
// process: every per-level array of the chase scene is indexed by it.
class LevelSelection : public bl::Component {
 public:
  static inline int LevelNo = 0;

  std::vector<bl::GameObject*> Lockbtn;
  std::vector<bl::GameObject*> UnLockbtn;
  std::vector<bl::GameObject*> UnLockbtn2;
  bl::GameObject* LevelPanel = nullptr;
  bl::GameObject* LoadingPanel = nullptr;

  void OnStart() override;
  void UnlockLevels();
  void LevelSelect(int No);

 private:
  bl::Routine Delay_Laod1();
};

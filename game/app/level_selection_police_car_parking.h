#pragma once

#include <vector>

#include "engine/core/component.h"

// The parking level list. `LevelNo` is the current parking level of the
// whole process.
class LevelSelection_Police_CarParking : public bl::Component {
 public:
  static inline int LevelNo = 0;

  std::vector<bl::GameObject*> Lockbtn_PC;
  std::vector<bl::GameObject*> UnLockbtn_PC;
  std::vector<bl::GameObject*> UnLockbtn2_PC;
  bl::GameObject* LevelPanel_PC = nullptr;
  bl::GameObject* LoadingPanel_PC = nullptr;

  void OnStart() override;
  void UnlockLevels();
  void LevelSelect(int No);
  void Back();

 private:
  bl::Routine Delay_Laod1();
};

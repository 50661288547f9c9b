// Animation: the module that advances every enabled animator at the animate
// stage, then runs the IK pass.
#pragma once

#include <vector>

#include "engine/core/runtime.h"

namespace bl {

class Animator;

class Animation : public Module {
 public:
  static Animation* Instance();
  void OnStage(Stage stage) override;
  int AnimatorCount() const;

 private:
  friend class Animator;
  void Add(Animator* a);
  void Remove(Animator* a);
  std::vector<Animator*> animators_;  // null = removed during a pass
  bool dirty_ = false;
};

}  // namespace bl

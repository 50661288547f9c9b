// ZombieBehaviourDebug: what a zombie sees and does, drawn in the debug view (F3).
//
//   the sight line    as a soldier's (enemy_debug_draw.h)
//   the blow          the attack sphere, yellow, orange while it attacks
//   the player's noise  a ring round him of the radius he is heard in
//   the state         its name and hp over the head, orange while attacking
// Nothing is drawn while the view is off; it changes nothing in the game.
#pragma once

#include "engine/core/component.h"

namespace Brassfire {

class ZombieBehaviour;

class ZombieBehaviourDebug : public bl::Component {
 public:
  void OnAfterFrame() override;

 private:
  ZombieBehaviour* zombie_ = nullptr;
};

}  // namespace Brassfire

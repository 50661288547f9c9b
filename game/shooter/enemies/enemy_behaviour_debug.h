// EnemyBehaviourDebug: what a soldier sees and does, drawn in the debug view (F3).
//
//   the view cone         two edges fov either side of straight ahead and the
//                         arc between them, out to the inner attack radius
//                         (15 m at most, so a crowd stays readable)
//   the sight line        eye to where it hit: green when that is the player,
//                         red when something is in the way, the rest grey
//   the player's noise    a ring round the player of the radius he is heard in
//   the state             its name and hp over the head, orange while attacking
// The nav path the soldier walks is the navigation module's own drawing.
// Nothing is drawn while the view is off; it changes nothing in the game.
#pragma once

#include "engine/core/component.h"

namespace Brassfire {

class EnemyBehaviour;

class EnemyBehaviourDebug : public bl::Component {
 public:
  void OnAfterFrame() override;

 private:
  EnemyBehaviour* enemy_ = nullptr;
};

}  // namespace Brassfire

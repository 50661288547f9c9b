// Patrol routes of the soldiers.
//
//   WaypointBase  one stop of a route: the object whose position is walked
//                 to, and the pause after reaching it
//   Waypoint      a component on such an object: with the debug view on it
//                 marks the spot (a ring, and the pause as a label), so a
//                 level's routes can be seen without a soldier on them
#pragma once

#include "engine/core/component.h"

namespace bl {
class GameObject;
}

namespace Brassfire {

struct WaypointBase {
  bl::GameObject* Destination = nullptr;
  float WaitTime = 0;  // seconds
};

class Waypoint : public bl::Component {
 public:
  float WaitTime = 0;  // shown in the debug view; the route's record is what counts

  // The spot, in the debug view.
  void OnAfterFrame() override;
};

}  // namespace Brassfire

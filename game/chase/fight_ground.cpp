/*
 * Places each spot along the road, then snaps it to the nav mesh; either step can be skipped
 * without stopping the other.
 */
#include "game/chase/fight_ground.h"

#include "engine/core/transform.h"
#include "engine/nav/navigation.h"
#include "platform/waypoints/waypoint_follower.h"

void FightGround::OnEnable() {
  bl::Navigation* nav = bl::Navigation::Instance();
  const bool onRoad = road && road->Line().Valid();
  for (const Spot& spot : spots) {
    if (!spot.transform) continue;
    // 1.
    if (onRoad) {
      const bl::WaypointLine& line = road->Line();
      // With the criminal car at 120 and a post z of 8, the spot lies at 128 along the line.
      float along = road->Distance() + spot.post.z;
      bl::Quaternion heading = bl::Quaternion::LookRotation(line.DirectionAt(along));
      bl::Vector3 at = line.PointAt(along) + heading * bl::Vector3{spot.post.x, 0, 0};
      // The spot keeps its own height here, and step 2 may still change it.
      at.y = spot.transform->Position().y;
      spot.transform->SetPositionAndRotation(at, heading * bl::Quaternion::Euler(0, spot.yaw, 0));
    }
    // 2.
    bl::Vector3 onMesh;
    if (nav && nav->HasMesh() && nav->SamplePosition(spot.transform->Position(), reach, &onMesh))
      spot.transform->SetPosition(onMesh);
  }
}

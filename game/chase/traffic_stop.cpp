/*
 * Switches the movement of tagged traffic cars off on entry and, through a delayed routine, on
 * again after they leave; other objects are ignored.
 */
#include "game/chase/traffic_stop.h"

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "game/app/switches.h"
#include "game/chase/game_play.h"
#include "game/framework/store_keys.h"
#include "platform/waypoints/waypoint_follower.h"

namespace {
void Switch(bl::GameObject* car, bool on) {
  // Looked up through the parents because the tagged collider may sit on a child of the object
  // that moves.
  app_flow::SetEnabled(car->GetComponentInParent<bl::WaypointFollower>(true), on);
  app_flow::SetEnabled(car->GetComponentInParent<bl::Animator>(true), on);
}
bool IsTraffic(const bl::Collider* c) { return c && c->gameObject && c->gameObject->CompareTag(Tags::TrafficCar); }
}  // namespace

void traffic_stop::OnTriggerEnter(bl::Collider* other) {
  if (IsTraffic(other)) Switch(other->gameObject, false);
}

void traffic_stop::OnTriggerExit(bl::Collider* other) {
  if (IsTraffic(other)) StartRoutine(DriveOn(other->gameObject));
}

bl::Routine traffic_stop::DriveOn(bl::Ref<bl::GameObject> car) {
  co_await bl::Seconds(5);
  // The car may have been destroyed during the wait.
  if (car) Switch(car.Get(), true);
}

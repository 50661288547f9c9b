/*
 * Shared sensing and movement steps, written as free functions that keep no state between calls.
 * The caller passes in the player, mover, agent or transform to work on.
 */
#include "game/shooter/enemies/enemy_senses.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_world.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/vehicles/vehicle.h"

namespace Brassfire {

using bl::Vector3;

bool SeesPlayer(const PlayerBehaviour& player, Vector3 eye, Vector3 playerPoint, uint32_t layers,
                bl::RaycastHit& hit) {
  hit = {};
  // A line that strikes nothing counts as not seen: `layers` must include the player's colliders.
  if (!bl::Physics::Linecast(eye, playerPoint, &hit, layers)) return false;
  bl::GameObject* o = hit.gameObject;
  return o && (o->GetComponentInParent<PlayerBehaviour>() || (player.IsDrivingVehicle && o->GetComponentInParent<Vehicle>()));
}

void FallStep(bl::CharacterMover* mover) {
  if (!mover || !mover->IsActiveAndEnabled() || mover->IsGrounded()) return;
  float dt = bl::Time::DeltaTime();
  float g = bl::Physics::Gravity().y;
  float v = mover->Velocity().y;
  // The min drops any upward speed. Falling at 2 m/s with gravity -10 and dt 0.1, the step is (-2
  // - 1) * 0.1 = -0.3 m.
  mover->Move({0, (std::min(0.0f, v) + g * dt) * dt, 0});
}

void TurnTowards(bl::Transform& body, Vector3 point, float factor) {
  Vector3 to = point - body.Position();
  // A point at the body's own position gives no direction to face.
  if (to.SqrMagnitude() < 1e-8f) return;
  bl::Quaternion from = body.Rotation();
  bl::Quaternion facing = bl::Quaternion::LookRotation(to.Normalized());
  // The clamp prevents overshoot: dt 0.02 with factor 5 turns a tenth of the way, while factor 100
  // gives 2, held to 1.
  body.SetRotation(bl::Quaternion::Lerp(from, facing, std::clamp(bl::Time::DeltaTime() * factor, 0.0f, 1.0f)));
}

void HaltAgent(bl::NavAgent* agent) {
  if (!agent) return;
  agent->SetStopped(true);
  agent->SetVelocity(Vector3::Zero());
}

Vector3 SteeringPoint(const bl::NavAgent* agent, const bl::Transform& body) {
  if (!agent || !agent->IsActiveAndEnabled() || agent->IsStopped() || !agent->HasPath() || agent->PathPending())
    return body.Position();
  return agent->SteeringTarget();
}

}  // namespace Brassfire

/*
 * Previews the grenade's flight as a line. The player's throw events switch the preview on and
 * off, and while it is on the arc is worked out anew each frame from his hand and current throw
 * velocity. The calculation is static and keeps no state, so it depends only on its arguments and
 * the physics world.
 */
#include "game/shooter/player/player_grenade_projectile.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/render/line_renderer.h"
#include "game/framework/events.h"
#include "game/shooter/player/player_behaviour.h"

namespace Brassfire {

using bl::Vector3;
using Korvel::Bind;
using Korvel::Events;

void PlayerGrenadeProjectile::OnCreate() {
  if (lineRenderer) {
    lineRenderer->worldSpace = true;
    lineRenderer->SetPositionCount(0);
  }
  // Both subscriptions must be undone in OnDestroy with the same bindings, else the events would
  // call a destroyed component.
  Events::PlayerStartGrenadeThrow += Bind<&PlayerGrenadeProjectile::OnPlayerStartGrenadeThrow>(this);
  Events::PlayerFinishGreandeThrow += Bind<&PlayerGrenadeProjectile::OnPlayerFinishGreandeThrow>(this);
}

void PlayerGrenadeProjectile::OnDestroy() {
  Events::PlayerStartGrenadeThrow -= Bind<&PlayerGrenadeProjectile::OnPlayerStartGrenadeThrow>(this);
  Events::PlayerFinishGreandeThrow -= Bind<&PlayerGrenadeProjectile::OnPlayerFinishGreandeThrow>(this);
}

void PlayerGrenadeProjectile::OnPlayerStartGrenadeThrow() { previewing_ = true; }

void PlayerGrenadeProjectile::OnPlayerFinishGreandeThrow() {
  previewing_ = false;
  // Clearing the flag only stops updates; the last arc would stay on screen if its points were not
  // removed.
  if (lineRenderer) lineRenderer->SetPositionCount(0);
}

// After the animators and the camera, so the arc leaves the hand where it is
// drawn this frame and goes where the view now points.
void PlayerGrenadeProjectile::OnAfterFrame() {
  if (!previewing_ || !lineRenderer) return;
  PlayerBehaviour* player = PlayerBehaviour::GetInstance();
  bl::Transform* hand = player ? player->grenadeSettings.GrenadePosition : nullptr;
  if (!hand) return;
  lineRenderer->SetPositions(
      CalculateGrenadePositions(hand->Position(), player->GetGreandeVelocity(), player->weaponSettings.shootingLayers));
}

std::vector<Vector3> PlayerGrenadeProjectile::CalculateGrenadePositions(Vector3 startPoint, Vector3 velocity,
                                                                        uint32_t layers) {
  std::vector<Vector3> points{startPoint};
  const float g = bl::Physics::Gravity().y;
  bl::RaycastHit hit;
  // Counted, not summed: the last point is the last step within 5 s (4.98 s).
  const int steps = static_cast<int>(kMaxFlightTime / timeStep + 1e-4f);
  for (int i = 1; i <= steps; ++i) {
    const float t = timeStep * static_cast<float>(i);
    // With gravity at -9.81 and velocity (0, 7, 10), the first step at 0.06 s lies about 0.40 up
    // and 0.6 ahead.
    const Vector3 p = startPoint + velocity * t + Vector3{0, 0.5f * g * t * t, 0};
    // Each cast starts where the last one ended, so the segments leave no gap for a thin wall to
    // slip through.
    if (bl::Physics::Linecast(points.back(), p, &hit, layers)) {
      points.push_back(hit.point);
      return points;
    }
    points.push_back(p);
  }
  return points;
}

}  // namespace Brassfire

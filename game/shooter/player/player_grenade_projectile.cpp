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
  Events::PlayerStartGrenadeThrow += Bind<&PlayerGrenadeProjectile::OnPlayerStartGrenadeThrow>(this);
  Events::PlayerFinishGreandeThrow += Bind<&PlayerGrenadeProjectile::OnPlayerFinishGreandeThrow>(this);
}

void PlayerGrenadeProjectile::OnDestroy() {
  Events::PlayerStartGrenadeThrow -= Bind<&PlayerGrenadeProjectile::OnPlayerStartGrenadeThrow>(this);
  Events::PlayerFinishGreandeThrow -= Bind<&PlayerGrenadeProjectile::OnPlayerFinishGreandeThrow>(this);
}

void PlayerGrenadeProjectile::OnPlayerStartGrenadeThrow() {
  StopRoutine(preview_);
  preview_ = StartRoutine(Preview());
}

void PlayerGrenadeProjectile::OnPlayerFinishGreandeThrow() {
  StopRoutine(preview_);
  preview_ = {};
  if (lineRenderer) lineRenderer->SetPositionCount(0);
}

bl::Routine PlayerGrenadeProjectile::Preview() {
  for (;;) {
    PlayerBehaviour* player = PlayerBehaviour::GetInstance();
    bl::Transform* hand = player ? player->grenadeSettings.GrenadePosition : nullptr;
    if (hand && lineRenderer)
      lineRenderer->SetPositions(CalculateGrenadePositions(hand->Position(), player->GetGreandeVelocity(),
                                                           player->weaponSettings.shootingLayers));
    co_await bl::NextFrame();
  }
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
    const Vector3 p = startPoint + velocity * t + Vector3{0, 0.5f * g * t * t, 0};
    if (bl::Physics::Linecast(points.back(), p, &hit, layers)) {
      points.push_back(hit.point);
      return points;
    }
    points.push_back(p);
  }
  return points;
}

}  // namespace Brassfire

/*
 * Shows the remaining fuse on the grenade each frame and, when it goes off, passes the blast to
 * whatever stands in reach. Each object is told through its own component, which decides the
 * outcome.
 */
#include "game/shooter/player/player_grenade.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/graphic.h"
#include "game/shooter/enemies/enemy_behaviour.h"
#include "game/shooter/enemies/zombie_behaviour.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/vehicles/vehicle_hp.h"

namespace Brassfire {

std::string PlayerGrenade::CountdownText(float secondsLeft) {
  char buffer[16];
  // Time below zero is raised to zero before rounding up, so 0.3 shows 01s and -0.1 shows 00s.
  std::snprintf(buffer, sizeof buffer, "%02ds", static_cast<int>(std::ceil(std::fmax(secondsLeft, 0.0f))));
  return buffer;
}

void PlayerGrenade::OnFrame() {
  if (infoText) infoText->text = CountdownText(currentDelay);
  // A grenade with no delay shows an empty image instead of dividing by zero.
  if (fillImage) fillImage->SetFillAmount(delay > 0 ? currentDelay / delay : 0);
}

void PlayerGrenade::AbstractImpact(const std::vector<bl::Collider*>& nearbyColliders) {
  for (bl::Collider* c : nearbyColliders) {
    bl::GameObject* o = c->gameObject;
    if (auto* soldier = o->GetComponent<EnemyBehaviour>())
      soldier->OnGrenadeHit(this);
    else if (auto* car = o->GetComponent<VehicleHP>())
      car->Explode();
    else if (auto* player = o->GetComponent<PlayerBehaviour>())
      player->OnGrenadeHit(this);
    else if (auto* zombie = o->GetComponent<ZombieBehaviour>())
      zombie->OnGrenadeHit(this);
  }
}

}  // namespace Brassfire

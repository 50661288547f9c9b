// The officer's side of getting into a car and out of it.
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_world.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/player/player_weapon.h"

namespace Brassfire {

// Seated, his capsule leaves the world, so the car's own colliders neither
// push him nor are blocked by him.
void PlayerBehaviour::OnPlayerGetInVehicle() {
  if (animator_) animator_->SetBool(animationsParameters.vehicleBool, true);
  if (IsAiming) DeactivateAiming();
  if (PlayerWeapon* weapon = CurrentWeaponBehaviour()) weapon->gameObject->SetActive(false);
  if (characterController_) {
    characterController_->detectCollisions = false;
    bl::Physics::SyncTransforms();  // out before the car's next step
  }
}

// He is put down beside the car; his capsule comes back two physics steps
// later, once he is clear of it. Back in the car by then, it stays out.
void PlayerBehaviour::OnPlayerGetOutVehicle() {
  if (animator_) animator_->SetBool(animationsParameters.vehicleBool, false);
  if (PlayerWeapon* weapon = CurrentWeaponBehaviour()) weapon->gameObject->SetActive(true);
  if (!characterController_) return;
  DelayAction(2 * bl::Time::FixedDeltaTime(), [this] {
    if (!IsDrivingVehicle && characterController_) characterController_->detectCollisions = true;
  });
}

}  // namespace Brassfire

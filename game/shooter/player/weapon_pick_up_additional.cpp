/*
 * Switches a weapon's display animation and scale when its pick-up reports that it was taken or
 * dropped. OnCreate() adds both handlers to the pick-up's listener lists, and from then on those
 * events drive the changes.
 */
#include "game/shooter/player/weapon_pick_up_additional.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/shooter/player/weapon_pick_up.h"

namespace Brassfire {

// The pick-up lives and dies with this component's object, so the
// subscriptions need no removal.
void WeaponPickUpAdditional::OnCreate() {
  auto* pickUp = GetComponent<WeaponPickUp>();
  if (!pickUp) {
    bl::Log::Error(Describe() + ": no WeaponPickUp beside it; the lying weapon is not shown as lying.");
    return;
  }
  // Neither handler runs here, so the animator and scale stay as set up until the first event.
  pickUp->OnWeaponPickedUpEvent.push_back([this] { OnPickedUp(); });
  pickUp->OnWeaponDroppedEvent.push_back([this] { OnDropped(); });
}

void WeaponPickUpAdditional::OnPickedUp() {
  if (_animator) _animator->SetEnabled(false);
  transform->SetLocalScale(bl::Vector3::One());
}

void WeaponPickUpAdditional::OnDropped() {
  if (_animator) _animator->SetEnabled(true);
  transform->SetLocalScale(bl::Vector3::One() * kLyingScale);
}

}  // namespace Brassfire

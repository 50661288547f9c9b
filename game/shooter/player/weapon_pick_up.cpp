/*
 * Moves a weapon between the level and the player's hand. The collider's enabled state follows the
 * move: off in the hand, on in the level, so a held weapon raises no pick-up. A touch leads
 * through OnTriggerEnter() to PickUpWeapon(), which registers the weapon with the player before
 * attaching it. Listeners run last in both directions and see the finished state.
 */
#include "game/shooter/player/weapon_pick_up.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/player/player_weapon.h"

namespace Brassfire {

namespace {

bool Carries(const PlayerBehaviour& player, const PlayerWeapon* weapon) {
  const auto& slots = player.weaponSettings.AllWeapons;
  return std::find(slots.begin(), slots.end(), weapon) != slots.end();
}

}  // namespace

void WeaponPickUp::OnCreate() {
  _collider = GetComponent<bl::Collider>();
  _playerWeapon = GetComponent<PlayerWeapon>();
  if (!_collider) {
    bl::Log::Error(Describe() + ": no Collider; the weapon cannot be picked up.");
    return;
  }
  // As a trigger it reports the player's touch instead of blocking his way.
  _collider->isTrigger = true;
  // A weapon he starts with is already in the hand: no trigger there.
  if (auto* owner = gameObject->GetComponentInParent<PlayerBehaviour>(true); owner && Carries(*owner, _playerWeapon))
    _collider->SetEnabled(false);
}

void WeaponPickUp::OnTriggerEnter(bl::Collider* other) {
  if (!other || !other->gameObject) return;
  if (auto* player = other->gameObject->GetComponent<PlayerBehaviour>()) PickUpWeapon(player);
}

void WeaponPickUp::PickUpWeapon(PlayerBehaviour* player) {
  // Taking one already carried would list it in two slots.
  if (!player || !_playerWeapon || !player->CanPickUpWeapon() || Carries(*player, _playerWeapon)) return;
  player->PickUpWeapon(_playerWeapon);
  if (_collider) _collider->SetEnabled(false);
  transform->SetParent(parentBone, false);
  transform->SetLocalPosition(localPosition);
  transform->SetLocalEulerAngles(localEulerAngles);
  // UpdateParent() saves whatever pose the weapon has now, so it must follow the three lines
  // above; leaving the scope returns the weapon there.
  _playerWeapon->UpdateParent();
  for (auto& fn : OnWeaponPickedUpEvent) fn();
}

void WeaponPickUp::DropWeapon() {
  PlayerBehaviour* player = PlayerBehaviour::instance;
  bl::Vector3 ahead = player ? player->transform->Forward() : transform->Forward();
  bl::Vector3 p = transform->Position() + ahead * kDropDistance;
  // The hand must be read before the weapon is detached. A weapon at (0, 1.2, 0), facing (0, 0,
  // 1), with the hand at height 1.4, lands at (0, 1.4, 3).
  if (bl::Transform* hand = transform->Parent()) p.y = hand->Position().y;
  transform->SetParent(nullptr, true);
  transform->SetPosition(p);
  if (_collider) _collider->SetEnabled(true);
  for (auto& fn : OnWeaponDroppedEvent) fn();
}

}  // namespace Brassfire

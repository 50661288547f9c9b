// WeaponPickUp: a weapon that can lie in the level and be picked up.
//
// Lying, its collider is a trigger: the player walking into it takes it
// if he has a free slot, and it goes into his hand bone (parentBone) in
// the hand pose set here. Dropped, it lands 3 m ahead of him at hand
// height, loose in the level, its trigger on again. Listeners hear both
// (OnWeaponPickedUpEvent, OnWeaponDroppedEvent).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bl {
class Collider;
class Transform;
}  // namespace bl

namespace Brassfire {

class PlayerBehaviour;
class PlayerWeapon;

class WeaponPickUp : public bl::Component {
 public:
  static constexpr float kDropDistance = 3;

  bl::Transform* parentBone = nullptr;  // the hand it is held in
  bl::Vector3 localPosition{};          // hand pose
  bl::Vector3 localEulerAngles{};
  std::vector<std::function<void()>> OnWeaponPickedUpEvent;
  std::vector<std::function<void()>> OnWeaponDroppedEvent;

  void OnCreate() override;
  void OnTriggerEnter(bl::Collider* other) override;

  void PickUpWeapon(PlayerBehaviour* player);
  void DropWeapon();

 private:
  bl::Collider* _collider = nullptr;
  PlayerWeapon* _playerWeapon = nullptr;
};

}  // namespace Brassfire

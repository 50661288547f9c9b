/*
 * Shifts the aimed weapon slightly against the look input, and restores its position when the aim
 * ends. onceSet marks the change between the two states, so the start position is captured once
 * per aim and restored once after it.
 */
#include "game/shooter/player/weapon_sway.h"

#include <algorithm>
#include <limits>

#include "engine/core/time.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/ui/input_controller.h"

namespace Brassfire {

void WeaponSway::OnAfterFrame() {
  if (!_playerBehaviour) _playerBehaviour = PlayerBehaviour::instance;
  if (!_playerBehaviour || !_playerBehaviour->IsAiming) {
    if (!onceSet) {
      // Dropped while aiming, it lies in the level now: leave it there.
      if (transform->Parent() == _aimParent) transform->SetLocalPosition(_initialPosition);
      _currentVelocity = bl::Vector3::Zero();
      onceSet = true;
    }
    return;
  }
  if (onceSet) {
    _initialPosition = transform->LocalPosition();
    _aimParent = transform->Parent();
    onceSet = false;
  }
  // At the default _amount a look of 4 gives -0.02; a look of 10 gives -0.05, which is held at
  // -0.03.
  const float x = std::clamp(-InputController::HorizontalRotation * _amount, -_maxAmount, _maxAmount);
  const float y = std::clamp(-InputController::VerticalRotation * _amount, -_maxAmount, _maxAmount);
  const bl::Vector3 target = _initialPosition + bl::Vector3{x, y, 0};
  const float dt = bl::Time::DeltaTime();
  if (dt <= 0) return;  // paused: the weapon holds still
  // The smoothing time grows with the frame time: at 1/60 s and _smooth 6 it is 0.1 s.
  transform->SetLocalPosition(bl::Vector3::SmoothDamp(transform->LocalPosition(), target, _currentVelocity,
                                                      dt * _smooth, std::numeric_limits<float>::infinity(), dt));
}

}  // namespace Brassfire

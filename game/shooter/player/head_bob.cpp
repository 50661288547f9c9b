/*
 * Moves the holder's local height along a sine wave whose phase is carried from frame to frame in
 * _timer. OnStart must run first, since the height stored there is the line the wave swings about.
 */
#include "game/shooter/player/head_bob.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/ui/input_controller.h"

namespace Brassfire {

void HeadBob::OnStart() {
  _playerBehaviour = PlayerBehaviour::GetInstance();
  _startLocalPosition = transform->LocalPosition();
}

void HeadBob::OnFrame() {
  if (_playerBehaviour && _playerBehaviour->IsAiming && bl::Time::DeltaTime() != 0) HeadBobPlay();
}

void HeadBob::HeadBobPlay() {
  const float dt = bl::Time::DeltaTime();
  // 1.
  const float h = InputController::HorizontalMovement, v = InputController::VerticalMovement;
  bl::Vector3 p = transform->LocalPosition();
  // 2.
  if (h == 0 && v == 0) {
    _timer = 0;
    p.y = _startLocalPosition.y;
    transform->SetLocalPosition(p);
    return;
  }
  // 3.
  const float w = std::sin(_timer);
  _timer += _bobbingSpeed * dt;
  if (_timer > 2 * bl::kPi) _timer -= 2 * bl::kPi;
  // At the wave's peak, with full stick and a frame of 0.02 s, the offset is 0.1 x 0.02 = 0.002
  // units.
  p.y = w == 0 ? _startLocalPosition.y
               : _startLocalPosition.y + w * _bobbingAmount * dt * std::clamp(std::fabs(h) + std::fabs(v), 0.0f, 1.0f);
  transform->SetLocalPosition(p);
}

}  // namespace Brassfire

// WeaponSway: the weapon drifts against the look while the player aims.
//
// After each frame, while aiming: the local position eases (smooth-damp,
// frame time x _smooth) towards where it was when the aim began, plus
// (-look x, -look y) x _amount, each clamped to +-_maxAmount. When the aim
// ends it is put back there once, if it is still held where it was. The
// start is taken at each aim, not once for good: a weapon that lay in the
// level has its hand pose only after it is picked up.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace Brassfire {

class PlayerBehaviour;

class WeaponSway : public bl::Component {
 public:
  float _amount = 0.005f;
  float _maxAmount = 0.03f;
  float _smooth = 6;

  void OnAfterFrame() override;
  // Where the drift is measured from (tests).
  bl::Vector3 InitialPosition() const { return _initialPosition; }

 private:
  bool onceSet = true;  // put back since the last aim
  bl::Vector3 _initialPosition{};
  bl::Vector3 _currentVelocity{};
  bl::Transform* _aimParent = nullptr;  // where it was held when the aim began
  PlayerBehaviour* _playerBehaviour = nullptr;
};

}  // namespace Brassfire

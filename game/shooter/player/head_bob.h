// HeadBob: the view holder it sits on bobs up and down while the officer
// aims and moves.
//
// Before its first frame it takes the player and its own start height. Each
// frame, only while the player aims and the frame has time:
//   1. h, v = the input model's movement axes;
//   2. both exactly 0: the wave restarts (phase 0) and y snaps back to the
//      start height;
//   3. else w = sin(phase); the phase moves on by _bobbingSpeed x dt and
//      wraps past 2 pi; y = start y + w x _bobbingAmount x dt x
//      clamp(|h| + |v|, 0, 1).
// x and z are never touched.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace Brassfire {

class PlayerBehaviour;

class HeadBob : public bl::Component {
 public:
  float _bobbingSpeed = 12;  // radians per second
  float _bobbingAmount = 0.1f;

  void OnStart() override;
  void OnFrame() override;
  void HeadBobPlay();

  float Timer() const { return _timer; }

 private:
  float _timer = 0;
  bl::Vector3 _startLocalPosition{};
  PlayerBehaviour* _playerBehaviour = nullptr;
};

}  // namespace Brassfire

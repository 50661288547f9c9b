// CarCamera: the driving camera. After each frame it moves towards a spot
// behind and above the car (behind its travel when it slides at speed),
// smoothed, and turns to look a little ahead of where the car is going.
// A ray from the car to the smoothed spot keeps it on the car's side of
// any wall: the camera is pulled in short of the first hit that is not
// part of the car. The first frame (and Snap()) places it without smoothing.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "platform/vehicle/camera_follow.h"

namespace bl {

class Rigidbody;

class CarCamera : public Component {
 public:
  Transform* target = nullptr;
  Rigidbody* targetBody = nullptr;  // found on the target when left empty
  FollowRig rig;
  uint32_t wallMask = Layers::kDefaultQueryMask;

  void Snap() { snapped_ = false; }
  // True when the last frame pulled the camera in for a wall.
  bool Blocked() const { return blocked_; }

  void OnEnable() override { snapped_ = false; }
  void OnAfterFrame() override;

 private:
  Vector3 Clip(Vector3 pivot, Vector3 wanted);
  Vector3 offset_;
  Vector3 velocity_;
  Vector3 direction_{0, 0, 1};
  bool snapped_ = false;
  bool blocked_ = false;
};

}  // namespace bl

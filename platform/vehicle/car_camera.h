// CarCamera: the driving camera. After each frame it moves towards a spot
// behind and above the car (behind its travel when it slides at speed),
// smoothed, and turns to look a little ahead of where the car is going.
// The view is kept clear with a sphere of the camera's size swept from the
// car to the camera (parts of the car do not count):
//   1. a spot behind the car that the sweep does not reach (a wall, a wall
//      top or a sign close behind the car) is lifted and brought a little
//      closer, twice at most, until the sweep gets there: the camera looks
//      down past the wall instead of sitting on the car's roof;
//   2. the lifted spot is smoothed like any other;
//   3. the smoothed spot is pulled in short of the first hit, so the camera
//      never ends inside a wall and nothing stands between it and the car.
// The first frame (and Snap()) places it without smoothing.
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
  // How far from the pivot towards `wanted` the camera's sphere gets.
  float Sweep(Vector3 pivot, Vector3 wanted) const;
  Vector3 Clip(Vector3 pivot, Vector3 wanted);
  Vector3 Lift(Vector3 pivot, Vector3 wanted) const;
  Vector3 offset_;
  Vector3 velocity_;
  Vector3 direction_{0, 0, 1};
  bool snapped_ = false;
  bool blocked_ = false;
};

}  // namespace bl

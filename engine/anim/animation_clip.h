// AnimationClip: a length, events at times and keyframed bone channels.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math/math.h"

namespace bl {

struct ClipEvent {
  float time = 0;
  std::string name;
  // Optional arguments a handler may read.
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

// One channel of one bone: local rotations (Euler degrees, applied on top of
// the bone's rest rotation) or local positions (replacing the rest position).
struct BoneTrack {
  enum class Channel { Rotation, Position };
  struct Key {
    float time = 0;
    Vector3 value{};
    Quaternion rotation{};  // filled from value for rotation channels
  };
  std::string bone;  // child object name (or "a/b" path) below the animator
  Channel channel = Channel::Rotation;
  std::vector<Key> keys;
};

struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<ClipEvent> events;
  std::vector<BoneTrack> tracks;
  // Local-space metres per second the clip would move its character; applied
  // when the animator's root motion is on.
  Vector3 rootVelocity{};

  AnimationClip() = default;
  AnimationClip(std::string n, float len, bool looping) : name(std::move(n)), length(len), loop(looping) {}

  AnimationClip& Event(float time, std::string eventName);
  // Keys as (time, Euler degrees) pairs.
  AnimationClip& Rotate(std::string bone, std::vector<std::pair<float, Vector3>> keys);
  AnimationClip& Move(std::string bone, std::vector<std::pair<float, Vector3>> keys);

  // Sorts events and keys, fills key rotations. Called by the controller.
  void Prepare();
};

// Value of a channel at clip time t (keys sorted; clamped at the ends).
Quaternion SampleRotation(const BoneTrack& track, float t);
Vector3 SamplePosition(const BoneTrack& track, float t);

}  // namespace bl

/*
 * Builds clips through chained calls and samples their keyframed channels. The builders append
 * keys in the order given; Prepare then sorts them, clamps event times and turns Euler values into
 * quaternions, so it has to run before a rotation channel is sampled. Both samplers use Segment to
 * find the key and the blend towards the next.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace bl {

AnimationClip& AnimationClip::Event(float time, std::string eventName) {
  events.push_back({time, std::move(eventName), {}, 0, 0});
  return *this;
}

static BoneTrack MakeTrack(std::string bone, BoneTrack::Channel ch, std::vector<std::pair<float, Vector3>> keys) {
  BoneTrack t;
  t.bone = std::move(bone);
  t.channel = ch;
  for (auto& [time, v] : keys) t.keys.push_back({time, v, {}});
  return t;
}

AnimationClip& AnimationClip::Rotate(std::string bone, std::vector<std::pair<float, Vector3>> keys) {
  tracks.push_back(MakeTrack(std::move(bone), BoneTrack::Channel::Rotation, std::move(keys)));
  return *this;
}

AnimationClip& AnimationClip::Move(std::string bone, std::vector<std::pair<float, Vector3>> keys) {
  tracks.push_back(MakeTrack(std::move(bone), BoneTrack::Channel::Position, std::move(keys)));
  return *this;
}

void AnimationClip::Prepare() {
  // The negated comparison also catches a NaN length; playback divides by length, so it must stay
  // above zero.
  if (!(length > 1e-4f)) length = 1e-4f;
  // Stable, so events at the same time keep the order they were added in. Clamping afterwards
  // cannot upset the order; an event past the end lands exactly on length.
  std::stable_sort(events.begin(), events.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  for (auto& e : events) e.time = Mathf::Clamp(e.time, 0.0f, length);
  for (auto& t : tracks) {
    std::stable_sort(t.keys.begin(), t.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    if (t.channel == BoneTrack::Channel::Rotation)
      for (auto& k : t.keys) k.rotation = Quaternion::Euler(k.value);
  }
}

namespace {
// Index of the key at or before t, and the blend towards the next one.
size_t Segment(const BoneTrack& track, float t, float* blend) {
  const auto& k = track.keys;
  *blend = 0;
  if (k.size() < 2 || t <= k.front().time) return 0;
  if (t >= k.back().time) return k.size() - 1;
  // With keys at 0, 1 and 3, t = 2 stops at index 1 and blends by (2 - 1) / (3 - 1) = 0.5.
  size_t i = 0;
  while (i + 1 < k.size() && k[i + 1].time <= t) ++i;
  float span = k[i + 1].time - k[i].time;
  *blend = span > 0 ? (t - k[i].time) / span : 0;
  return i;
}
}  // namespace

Quaternion SampleRotation(const BoneTrack& track, float t) {
  if (track.keys.empty()) return Quaternion::Identity();
  float b;
  size_t i = Segment(track, t, &b);
  if (b <= 0 || i + 1 >= track.keys.size()) return track.keys[i].rotation;
  // Keys are close together; a normalised lerp looks the same as a slerp and costs far less.
  return Quaternion::Lerp(track.keys[i].rotation, track.keys[i + 1].rotation, b);
}

Vector3 SamplePosition(const BoneTrack& track, float t) {
  if (track.keys.empty()) return {};
  float b;
  size_t i = Segment(track, t, &b);
  if (b <= 0 || i + 1 >= track.keys.size()) return track.keys[i].value;
  return Vector3::LerpUnclamped(track.keys[i].value, track.keys[i + 1].value, b);
}

}  // namespace bl

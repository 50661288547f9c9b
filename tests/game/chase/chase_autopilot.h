// A driver on the keys for the chase: follows the road's middle line, clear
// of both traffic lanes, slows for the corners and goes for the criminal once
// close behind it; stuck nose-on against something, it backs off and goes round.
#pragma once

#include <cmath>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "platform/vehicle/vehicle.h"
#include "platform/waypoints/waypoints.h"

namespace bltest {

class ChaseAutopilot {
 public:
  // The road's middle line: the ring the criminal's lane runs round.
  explicit ChaseAutopilot(const bl::GameObject* criminal) {
    bl::Vector3 mid{};
    auto* follower = criminal->GetComponent<bl::WaypointFollower>();
    for (const bl::Vector3& v : follower->path->Points()) mid = mid + v * 0.25f;
    for (const bl::Vector3& v : follower->path->Points()) {
      bl::Vector2 d = Flat(v - mid);
      road_.push_back(Flat(v) + bl::Vector2{d.x > 0 ? 3.5f : -3.5f, d.y > 0 ? 3.5f : -3.5f});
    }
  }

  // Works the keys for one frame.
  void Drive(bl::GameObject* police, const bl::GameObject* criminal) {
    bl::Vector2 p = Flat(police->transform.Position()), c = Flat(criminal->transform.Position());
    float speed = police->GetComponent<bl::CarController>()->ForwardSpeed();
    float sp = Along(p);
    float total = Length();
    float gap = std::fmod(Along(c) - sp + total, total);
    float look = 8 + std::fabs(speed) * 0.4f;
    bl::Vector2 target = gap < 20 ? c : At(sp + look);
    float yaw = police->transform.EulerAngles().y;
    float off = DeltaAngle(std::atan2(target.x - p.x, target.y - p.y) * bl::kRad2Deg, yaw);
    // A corner within braking distance: the road's heading there differs.
    bl::Vector2 far = At(sp + 10 + speed * 1.6f) - At(sp + 8 + speed * 1.6f);
    float turn = std::fabs(DeltaAngle(std::atan2(far.x, far.y) * bl::kRad2Deg, yaw));
    float want = turn > 30 ? 12.0f : 40.0f;
    // Stuck nose-on against something (a car held by the siren): back
    // off for a moment, wheel the other way, and go round.
    stuck_ = std::fabs(speed) < 1 ? stuck_ + bl::Time::DeltaTime() : 0;
    if (stuck_ > 1.5f) backing_ = 1.5f;
    if (backing_ > 0) {
      backing_ -= bl::Time::DeltaTime();
      Keys(false, off > 0, true, off < 0);
      return;
    }
    Keys(speed < want, off < -3, speed > want + 2, off > 3);
  }
  static void Release() { Keys(false, false, false, false); }

 private:
  static void Keys(bool w, bool a, bool s, bool d) {
    bl::Input::FeedKey("W", w);
    bl::Input::FeedKey("A", a);
    bl::Input::FeedKey("S", s);
    bl::Input::FeedKey("D", d);
  }
  static float DeltaAngle(float a, float b) { return std::fmod(a - b + 540.0f, 360.0f) - 180.0f; }
  static bl::Vector2 Flat(const bl::Vector3& v) { return {v.x, v.z}; }
  float Length() const {
    float total = 0;
    for (size_t i = 0; i < road_.size(); ++i) total += bl::Vector2::Distance(road_[i], road_[(i + 1) % road_.size()]);
    return total;
  }
  // Where a point lies along the ring, and the point at a distance along it.
  float Along(bl::Vector2 p) const {
    float best = 1e9f, along = 0, walked = 0;
    for (size_t i = 0; i < road_.size(); ++i) {
      bl::Vector2 a = road_[i], b = road_[(i + 1) % road_.size()];
      float len = bl::Vector2::Distance(a, b);
      float u = bl::Mathf::Clamp01(bl::Vector2::Dot(p - a, b - a) / (len * len));
      float d = bl::Vector2::Distance(p, a + (b - a) * u);
      if (d < best) best = d, along = walked + u * len;
      walked += len;
    }
    return along;
  }
  bl::Vector2 At(float s) const {
    float total = Length();
    s = std::fmod(std::fmod(s, total) + total, total);
    for (size_t i = 0;; ++i) {
      bl::Vector2 a = road_[i], b = road_[(i + 1) % road_.size()];
      float len = bl::Vector2::Distance(a, b);
      if (s <= len || i + 1 == road_.size()) return a + (b - a) * (s / len);
      s -= len;
    }
  }

  std::vector<bl::Vector2> road_;
  float stuck_ = 0, backing_ = 0;
};

}  // namespace bltest

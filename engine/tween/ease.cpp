/*
 * Turns progress 0..1 into an eased value through one switch over small polynomial, trigonometric
 * and exponential curves. The helpers mainly hold the ease-in form; Eased derives out forms as 1 -
 * in(1 - t) and in-out forms through InOut. It settles both ends and NaN first, so the switch sees
 * only 0 < t < 1.
 */
#include "engine/tween/ease.h"

#include <cmath>

namespace bl {
namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at 1: at t = 1/2.75 the first gives 7.5625 / 7.5625 = 1 and the second
// 0.25 + 0.75 = 1. The later arcs dip to 0.75, 0.9375 and 0.984375.
float BounceOut(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In-out from an in curve: the first half runs `in`, the second its mirror.
template <class F>
float InOut(float t, F in) {
  // QuadIn at t = 0.75 gives 1 - 0.25 * 0.5 = 0.875. The halves meet at 0.5 only if `in` returns 1
  // at 1.
  return t < 0.5f ? in(t * 2) * 0.5f : 1 - in((1 - t) * 2) * 0.5f;
}

float QuadIn(float t) { return t * t; }
float CubicIn(float t) { return t * t * t; }
float QuartIn(float t) { return t * t * t * t; }
float SineIn(float t) { return 1 - std::cos(t * kHalfPi); }
// exp2(-10) is about 0.001, not 0, hence the explicit start.
float ExpoIn(float t) { return t <= 0 ? 0 : std::exp2(10 * t - 10); }
float CircIn(float t) { return 1 - std::sqrt(1 - t * t); }
// Below t = kBack / (kBack + 1), about 0.63, the bracket is negative, which makes the dip under 0.
float BackIn(float t) { return t * t * ((kBack + 1) * t - kBack); }
float BackInOutHalf(float t) { return t * t * ((kBackInOut + 1) * t - kBackInOut); }
float ElasticIn(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * (kTwoPi / 3));
}
float BounceIn(float t) { return 1 - BounceOut(1 - t); }

}  // namespace

float Eased(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::SineIn: return SineIn(t);
    case Ease::SineOut: return std::sin(t * kHalfPi);
    case Ease::SineInOut: return 0.5f * (1 - std::cos(t * 2 * kHalfPi));
    case Ease::QuadIn: return QuadIn(t);
    case Ease::QuadOut: return 1 - QuadIn(1 - t);
    case Ease::QuadInOut: return InOut(t, QuadIn);
    case Ease::CubicIn: return CubicIn(t);
    case Ease::CubicOut: return 1 - CubicIn(1 - t);
    case Ease::CubicInOut: return InOut(t, CubicIn);
    case Ease::QuartIn: return QuartIn(t);
    case Ease::QuartOut: return 1 - QuartIn(1 - t);
    case Ease::QuartInOut: return InOut(t, QuartIn);
    case Ease::ExpoIn: return ExpoIn(t);
    case Ease::ExpoOut: return 1 - ExpoIn(1 - t);
    case Ease::ExpoInOut: return InOut(t, ExpoIn);
    case Ease::CircIn: return CircIn(t);
    case Ease::CircOut: return 1 - CircIn(1 - t);
    case Ease::CircInOut: return InOut(t, CircIn);
    case Ease::BackIn: return BackIn(t);
    case Ease::BackOut: return 1 - BackIn(1 - t);
    case Ease::BackInOut: return InOut(t, BackInOutHalf);
    case Ease::ElasticIn: return ElasticIn(t);
    case Ease::ElasticOut: return 1 - ElasticIn(1 - t);
    case Ease::ElasticInOut: return InOut(t, ElasticIn);
    case Ease::BounceIn: return BounceIn(t);
    case Ease::BounceOut: return BounceOut(t);
    case Ease::BounceInOut: return InOut(t, BounceIn);
  }
  // Reached only by a value outside the enum, which then eases linearly.
  return t;
}

const char* EaseName(Ease ease) {
  // Indexed by the enum's number, so the order here must match Ease exactly.
  static const char* const names[kEaseCount] = {
      "Linear",    "SineIn",     "SineOut",      "SineInOut", "QuadIn",    "QuadOut",     "QuadInOut",
      "CubicIn",   "CubicOut",   "CubicInOut",   "QuartIn",   "QuartOut",  "QuartInOut",  "ExpoIn",
      "ExpoOut",   "ExpoInOut",  "CircIn",       "CircOut",   "CircInOut", "BackIn",      "BackOut",
      "BackInOut", "ElasticIn",  "ElasticOut",   "ElasticInOut", "BounceIn", "BounceOut", "BounceInOut"};
  int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? names[i] : "Unknown";
}

}  // namespace bl

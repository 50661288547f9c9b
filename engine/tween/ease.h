// Easing curves: map a tween's progress 0..1 to an eased 0..1 (back and
// elastic overshoot in between). Every curve gives exactly 0 at 0 and 1 at 1.
#pragma once

#include <cstdint>

namespace bl {

enum class Ease : uint8_t {
  Linear,
  SineIn, SineOut, SineInOut,
  QuadIn, QuadOut, QuadInOut,
  CubicIn, CubicOut, CubicInOut,
  QuartIn, QuartOut, QuartInOut,
  ExpoIn, ExpoOut, ExpoInOut,
  CircIn, CircOut, CircInOut,
  BackIn, BackOut, BackInOut,
  ElasticIn, ElasticOut, ElasticInOut,
  BounceIn, BounceOut, BounceInOut,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::BounceInOut) + 1;

// Eased value of progress t (clamped to 0..1).
float Eased(Ease ease, float t);
// "SineOut" and so on, for logs and test names.
const char* EaseName(Ease ease);

}  // namespace bl

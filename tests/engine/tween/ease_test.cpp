/*
 * Checks the easing curves as a pure function from progress to eased value. One loop covers the
 * fixed ends and odd inputs of every curve, a table pins points worked out by hand, and the last
 * test checks the symmetry of the in-out curves.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using bl::Ease;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < bl::kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(bl::EaseName(e));
    EXPECT_EQ(bl::Eased(e, 0.0f), 0.0f);
    EXPECT_EQ(bl::Eased(e, 1.0f), 1.0f);
    // Progress outside 0..1 is clamped, NaN counts as the start.
    EXPECT_EQ(bl::Eased(e, -0.5f), 0.0f);
    EXPECT_EQ(bl::Eased(e, 2.0f), 1.0f);
    EXPECT_EQ(bl::Eased(e, std::nanf("")), 0.0f);
  }
}

TEST(Ease, CurvesMatchHandComputedValues) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // BounceOut at 0.5 is 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625, and BounceIn is its
  // mirror, 1 - 0.765625 = 0.234375.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::SineIn, 0.5f, 0.29289322f},   // 1 - cos(pi/4)
      {Ease::SineOut, 0.5f, 0.70710678f},  // sin(pi/4)
      {Ease::SineInOut, 0.25f, 0.14644661f},
      {Ease::QuadIn, 0.5f, 0.25f},
      {Ease::QuadOut, 0.5f, 0.75f},
      {Ease::QuadInOut, 0.25f, 0.125f},
      {Ease::QuadInOut, 0.75f, 0.875f},
      {Ease::CubicIn, 0.5f, 0.125f},
      {Ease::CubicOut, 0.5f, 0.875f},
      {Ease::CubicInOut, 0.25f, 0.0625f},
      {Ease::BackIn, 0.5f, -0.0876975f},  // dips below the start
      {Ease::BackOut, 0.5f, 1.0876975f},  // overshoots the end
      {Ease::ElasticIn, 0.5f, -0.015625f},
      {Ease::ElasticOut, 0.5f, 1.015625f},
      {Ease::BounceOut, 0.5f, 0.765625f},
      {Ease::BounceIn, 0.5f, 0.234375f},
      {Ease::BounceInOut, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(bl::EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(bl::Eased(c.ease, c.t), c.expected, 1e-5f);
  }
}

// Point symmetry about (0.5, 0.5) means e(t) + e(1 - t) = 1. QuadInOut gives 0.125 at 0.25 and
// 0.875 at 0.75, so a curve whose halves do not match fails here.
TEST(Ease, InOutCurvesAreSymmetric) {
  const Ease inOut[] = {Ease::SineInOut, Ease::QuadInOut,    Ease::CubicInOut,  Ease::QuartInOut, Ease::ExpoInOut,
                        Ease::CircInOut, Ease::BackInOut,    Ease::ElasticInOut, Ease::BounceInOut};
  for (Ease e : inOut) {
    SCOPED_TRACE(bl::EaseName(e));
    EXPECT_NEAR(bl::Eased(e, 0.5f), 0.5f, 1e-5f);
    for (float t : {0.1f, 0.2f, 0.35f})
      EXPECT_NEAR(bl::Eased(e, t) + bl::Eased(e, 1 - t), 1.0f, 1e-5f);
  }
}

}  // namespace

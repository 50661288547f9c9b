#include <gtest/gtest.h>

#include "engine/math/math.h"

using namespace bl;

namespace {
void ExpectVec(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(MathTest, EulerFollowsLeftHandedYUpConvention) {
  // Positive yaw turns forward to the right; positive pitch looks down.
  ExpectVec(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), {1, 0, 0});
  ExpectVec(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), {0, -1, 0});
  ExpectVec(Quaternion::Euler(0, 0, 90) * Vector3::Right(), {0, 1, 0});
  // z first, then x, then y: roll then pitch then yaw.
  Quaternion q = Quaternion::Euler(30, 45, 60);
  Quaternion manual = Quaternion::AngleAxis(45, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                      Quaternion::AngleAxis(60, Vector3::Forward());
  EXPECT_NEAR(Quaternion::Angle(q, manual), 0, 1e-3f);
}

TEST(MathTest, EulerReadsBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{0, -90, 0}, {0, 270, 0}}, {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}}, {{0, 360, 0}, {0, 0, 0}}};
  for (const auto& c : cases) ExpectVec(Quaternion::Euler(c.in).ToEuler(), c.out, 1e-2f);
}

TEST(MathTest, LookRotationAndFromTo) {
  ExpectVec(Quaternion::LookRotation({1, 0, 0}) * Vector3::Forward(), {1, 0, 0});
  ExpectVec(Quaternion::LookRotation({0, 0, -1}).ToEuler(), {0, 180, 0}, 1e-2f);
  Quaternion ft = Quaternion::FromToRotation({0, 0, 1}, {0, 1, 0});
  ExpectVec(ft * Vector3{0, 0, 1}, {0, 1, 0});
  ExpectVec(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3{1, 0, 0}, {-1, 0, 0});
}

TEST(MathTest, InterpolationHelpers) {
  Quaternion a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-3f);
  EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).ToEuler().y, 45, 1e-2f);
  EXPECT_NEAR(Quaternion::RotateTowards(a, b, 30).ToEuler().y, 30, 1e-2f);
  EXPECT_NEAR(Quaternion::RotateTowards(a, b, 500).ToEuler().y, 90, 1e-2f);
  ExpectVec(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  ExpectVec(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, Vector3::Up()), 90, 1e-4f);
  EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20, 1e-4f);
  EXPECT_NEAR(Mathf::DeltaAngle(10, 350), -20, 1e-4f);
}

TEST(MathTest, SmoothDampConvergesWithoutOvershoot) {
  float v = 0, x = 0;
  float maxSeen = 0;
  for (int i = 0; i < 600; ++i) {
    x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1e9f, 1.0f / 60);
    maxSeen = std::max(maxSeen, x);
  }
  EXPECT_NEAR(x, 10, 1e-3f);
  EXPECT_LE(maxSeen, 10.0f + 1e-4f);
}

TEST(MathTest, MatricesRoundTrip) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
  Vector3 p{4, -5, 6};
  ExpectVec(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
  // A point straight ahead of the camera lands in the middle of clip space.
  Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 1000);
  Vector3 c = proj.MultiplyPoint({0, 0, 10});
  EXPECT_NEAR(c.x, 0, 1e-5f);
  EXPECT_NEAR(c.y, 0, 1e-5f);
  EXPECT_GT(c.z, -1);
  EXPECT_LT(c.z, 1);
}

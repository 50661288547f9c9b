/*
 * Checks the engine's vectors, quaternions, angle helpers and matrices against hand-computed
 * results or identities. The tests share no state, so each can run alone, and ExpectVec does the
 * vector comparisons within a per-component tolerance. The first test fixes the axis convention,
 * forward +z, right +x and up +y, that the expected values of the later rotation tests build on.
 * The last one fills tables of got and wanted values first and then compares them row by row.
 */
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
  // The rightmost factor acts on a vector first, so this product rolls, then pitches, then yaws.
  Quaternion manual = Quaternion::AngleAxis(45, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                      Quaternion::AngleAxis(60, Vector3::Forward());
  // Compared by angle because a quaternion and its negation are the same rotation, and a check of
  // the components could fail on sign alone.
  EXPECT_NEAR(Quaternion::Angle(q, manual), 0, 1e-3f);
}

TEST(MathTest, EulerReadsBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{0, -90, 0}, {0, 270, 0}}, {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}}, {{0, 360, 0}, {0, 0, 0}}};
  // The comparison does not wrap, so for the 360 case a result of 359.99 would fail as surely as
  // one of 180.
  for (const auto& c : cases) ExpectVec(Quaternion::Euler(c.in).ToEuler(), c.out, 1e-2f);
}

TEST(MathTest, LookRotationAndFromTo) {
  ExpectVec(Quaternion::LookRotation({1, 0, 0}) * Vector3::Forward(), {1, 0, 0});
  // Pitch 180 with roll 180 is the same rotation, so this also pins which of the two Euler triples
  // comes back.
  ExpectVec(Quaternion::LookRotation({0, 0, -1}).ToEuler(), {0, 180, 0}, 1e-2f);
  Quaternion ft = Quaternion::FromToRotation({0, 0, 1}, {0, 1, 0});
  ExpectVec(ft * Vector3{0, 0, 1}, {0, 1, 0});
  // Opposite vectors have a zero cross product and so give no rotation axis. Any perpendicular
  // axis will do, which is why only the turned vector is checked.
  ExpectVec(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3{1, 0, 0}, {-1, 0, 0});
}

TEST(MathTest, InterpolationHelpers) {
  Quaternion a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-3f);
  EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).ToEuler().y, 45, 1e-2f);
  EXPECT_NEAR(Quaternion::RotateTowards(a, b, 30).ToEuler().y, 30, 1e-2f);
  // The step is a limit in degrees: 500 is more than the 90 between a and b, so the turn ends on b
  // and does not swing past it.
  EXPECT_NEAR(Quaternion::RotateTowards(a, b, 500).ToEuler().y, 90, 1e-2f);
  ExpectVec(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  ExpectVec(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, Vector3::Up()), 90, 1e-4f);
  // The plain difference is -340; a full turn added gives the short way round, 20.
  EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20, 1e-4f);
  EXPECT_NEAR(Mathf::DeltaAngle(10, 350), -20, 1e-4f);
}

TEST(MathTest, SmoothDampConvergesWithoutOvershoot) {
  float v = 0, x = 0;
  float maxSeen = 0;
  for (int i = 0; i < 600; ++i) {
    // v carries the speed from one call to the next, so it must outlive the loop body. 600 steps
    // of 1/60 s make 10 s, over 30 smooth times.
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

// Hand-computed values; each row names the call it checks.
TEST(MathTest, HelpersMatchHandComputedValues) {
  // PingPong folds with period 4 for length 2: 3 gives 4 - 3 = 1, 5 wraps to 1, and -1 wraps to 3
  // and folds to 1. LerpAngle does not wrap its result: 350 plus half of the 20 degree gap is 360,
  // not 0.
  struct Scalar {
    const char* call;
    float got, want;
  } scalars[] = {
      {"PingPong(0.5, 2)", Mathf::PingPong(0.5f, 2), 0.5f},
      {"PingPong(3, 2)", Mathf::PingPong(3, 2), 1},
      {"PingPong(5, 2)", Mathf::PingPong(5, 2), 1},
      {"PingPong(-1, 2)", Mathf::PingPong(-1, 2), 1},
      {"LerpAngle(350, 10, 0.5) goes through 0", Mathf::LerpAngle(350, 10, 0.5f), 360},
      {"LerpAngle(10, 350, 0.25)", Mathf::LerpAngle(10, 350, 0.25f), 5},
      {"LerpAngle(0, 90, 2) clamps t", Mathf::LerpAngle(0, 90, 2), 90},
      {"MoveTowardsAngle(350, 10, 5)", Mathf::MoveTowardsAngle(350, 10, 5), 355},
      {"MoveTowardsAngle(10, 350, 5)", Mathf::MoveTowardsAngle(10, 350, 5), 5},
      {"MoveTowardsAngle(350, 10, 30) lands on the target", Mathf::MoveTowardsAngle(350, 10, 30), 10},
  };
  for (const Scalar& c : scalars) EXPECT_NEAR(c.got, c.want, 1e-4f) << c.call;

  // SmoothDamp from rest, smooth time 1, dt 1: e = 1 / 6.8, so the spring
  // covers 1 - 3e of the (speed-clamped) distance and ends at speed 4e of it.
  Vector3 velocity, capped, overshoot{100, 0, 0};
  // The offset (6, 0, 8) has length 10 and direction (0.6, 0, 0.8). That gives 10 * (1 - 3 / 6.8)
  // = 5.588235 and a speed of 10 * 4 / 6.8 = 5.882353. These calls write their velocities by
  // reference, so they must run before the table below copies them.
  Vector3 damped = Vector3::SmoothDamp({}, {6, 0, 8}, velocity, 1, 1e6f, 1);
  Vector3 slow = Vector3::SmoothDamp({}, {6, 0, 8}, capped, 1, 2, 1);
  Vector3 clamped = Vector3::SmoothDamp({}, {1, 0, 0}, overshoot, 1, 1e6f, 1);
  Matrix4x4 ortho = Matrix4x4::Orthographic(0, 10, 0, 5, 0, 100);
  // Projecting (3, 4, 0) on (0, 2, 0) takes dot 8 over squared length 4, twice the normal, so (0,
  // 4, 0); a normal taken for unit length would give 16.
  struct Vec {
    const char* call;
    Vector3 got, want;
  } vectors[] = {
      {"Reflect off a floor", Vector3::Reflect({1, -1, 0}, {0, 1, 0}), {1, 1, 0}},
      {"Reflect straight back", Vector3::Reflect({0, 0, 1}, {0, 0, -1}), {0, 0, -1}},
      {"Project on a long normal", Vector3::Project({3, 4, 0}, {0, 2, 0}), {0, 4, 0}},
      {"Project on a zero normal", Vector3::Project({3, 4, 0}, {}), {}},
      {"ProjectOnPlane of a long normal", Vector3::ProjectOnPlane({3, 4, 5}, {0, 3, 0}), {3, 0, 5}},
      {"SmoothDamp position", damped, {0.6f * 5.588235f, 0, 0.8f * 5.588235f}},
      {"SmoothDamp velocity", velocity, {0.6f * 5.882353f, 0, 0.8f * 5.882353f}},
      {"SmoothDamp max speed limits the length", slow, {0.6f * 1.117647f, 0, 0.8f * 1.117647f}},
      {"SmoothDamp max speed velocity", capped, {0.6f * 1.176471f, 0, 0.8f * 1.176471f}},
      {"SmoothDamp never overshoots", clamped, {1, 0, 0}},
      {"SmoothDamp stops at the target", overshoot, {}},
      {"Orthographic far corner", ortho.MultiplyPoint({10, 5, 100}), {1, 1, 1}},
      {"Orthographic near corner", ortho.MultiplyPoint({0, 0, 0}), {-1, -1, -1}},
      {"Orthographic quarter", ortho.MultiplyPoint({2.5f, 1.25f, 25}), {-0.5f, -0.5f, -0.5f}},
  };
  for (const Vec& c : vectors) {
    // ExpectVec reports its own lines on failure, so the trace is what names the row.
    SCOPED_TRACE(c.call);
    ExpectVec(c.got, c.want);
  }
  EXPECT_FLOAT_EQ((ortho * Vector4{2, 3, 4, 1}).w, 1) << "Orthographic keeps w";
}

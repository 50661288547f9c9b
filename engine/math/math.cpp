/*
 * Computes the longer routines of the math types: easing and angle wrapping for floats, then
 * vectors, rotations, matrices and color blending. The angle helpers rest on Repeat. Rotations
 * come from AngleAxis or, in LookRotation, from three perpendicular axes turned into a quaternion,
 * and LookAt chains LookRotation, TRS and Inverse. No state is kept between calls; the damping
 * functions store their velocity in the caller's variable. Several routines answer degenerate
 * input, such as a zero-length vector or a singular matrix, with zero or identity instead of
 * dividing by zero.
 */
#include "engine/math/math.h"

#include <algorithm>

namespace bl {

namespace Mathf {
// Within reach it returns target itself, so a caller may test arrival with ==. A negative maxDelta
// fails that test and moves away from target.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
float Repeat(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  // floor, unlike truncation, brings negative values up into the range: Repeat(-30, 360) is -30 -
  // (-1 * 360) = 330.
  float r = t - std::floor(t / length) * length;
  return Clamp(r, 0.0f, length);
}
// Folds a period of twice the length back on itself. With length 3, t = 4 gives 3 - |4 - 3| = 2,
// and t = 7 first wraps to 1 and gives 1.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
// From 350 to 10 the raw difference of -340 wraps to 20; from 10 to 350 it is 340, which becomes
// -20.
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Aims at current + d rather than at target, so the step takes the short way round: from 350
// towards 10 with maxDelta 5, d is 20 and the result is 355. Stepped results are not wrapped and
// can pass 360.
float MoveTowardsAngle(float current, float target, float maxDelta) {
  float d = DeltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  return MoveTowards(current, current + d, maxDelta);
}
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  // Leaves velocity as it is when no time passes, and keeps a zero dt out of the division at the
  // end.
  if (dt <= 0.0f) return current;
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) without calling it: smoothTime 0.2 and dt 0.02 give x = 0.2 and e =
  // 0.819. For positive x it stays between 0 and 1, so a long frame still decays.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  // Shortening the distance the spring sees limits its speed. target is then moved to fit the
  // shortened change, while originalTarget keeps the real goal for the overshoot test.
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Coming from below, both sides are true once out exceeds the goal; from above, both are false
  // once out is no longer greater. Either way the value snaps to the goal, and the velocity
  // becomes 0 because out now equals originalTarget.
  if ((originalTarget - current > 0.0f) == (out > originalTarget)) {
    out = originalTarget;
    velocity = (out - originalTarget) / dt;
  }
  return out;
}
}  // namespace Mathf

Vector2 Vector2::Normalized() const {
  float m = Magnitude();
  return m > kEpsilon ? *this / m : Vector2{};
}
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  float m = v.Magnitude();
  return m > maxLength && m > 0.0f ? v * (maxLength / m) : v;
}
Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
  Vector2 d = target - current;
  float m = d.Magnitude();
  // The zero test matters for a negative maxDelta, where the first test fails and the division
  // below would be by zero.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}

Vector3 Vector3::Normalized() const {
  float m = Magnitude();
  return m > kEpsilon ? *this / m : Vector3{};
}
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float m = d.Magnitude();
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float dt) {
  // The scalar spring on the whole vector: maxSpeed limits the speed, not
  // each axis apart (a diagonal move would be up to 1.7 times faster).
  smoothTime = std::max(0.0001f, smoothTime);
  if (dt <= 0.0f) return current;
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 originalTarget = target;
  // Shortens the offset as a whole, so its direction is kept.
  Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;
  Vector3 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * e;
  Vector3 out = target + (change + temp) * e;
  // A positive dot product means out lies beyond the goal as seen from current, the vector form of
  // the scalar overshoot test.
  if (Dot(originalTarget - current, out - originalTarget) > 0.0f) {
    out = originalTarget;
    velocity = Vector3{};
  }
  return out;
}
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float m = v.Magnitude();
  return m > maxLength && m > 0.0f ? v * (maxLength / m) : v;
}
float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
  return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float a = Angle(from, to);
  return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
}
// Divides by the squared length, so n need not be a unit vector: (3, 4, 0) on (0, 2, 0) gives n *
// (8 / 4) = (0, 4, 0). A near-zero n gives zero, which makes ProjectOnPlane return v unchanged.
Vector3 Vector3::Project(Vector3 v, Vector3 n) {
  float sq = n.SqrMagnitude();
  return sq < 1e-15f ? Vector3{} : n * (Dot(v, n) / sq);
}
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }
// Needs a unit n, as nothing here divides by its length. (1, -1, 0) against (0, 1, 0) has dot -1
// and becomes (1, 1, 0).
Vector3 Vector3::Reflect(Vector3 d, Vector3 n) { return d - n * (2.0f * Dot(d, n)); }

// The right-hand factor acts first: (a * b) * v equals a * (b * v) for unit quaternions. Swapping
// the factors changes the rotation.
Quaternion Quaternion::operator*(Quaternion o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}
// Equals q * v * inverse(q) with fewer multiplications, and holds for unit quaternions only. For
// 90 degrees about up and v = forward, t is (1.414, 0, 0) and the sum is (1, 0, 0), which is
// right.
Vector3 Quaternion::operator*(Vector3 v) const {
  Vector3 u{x, y, z};
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}
Quaternion Quaternion::Normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < kEpsilon) return Identity();
  return {x / m, y / m, z / m, w / m};
}
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 a = axis.Normalized();
  // Normalized returns an exact zero vector for a too short axis, so comparing with 0 is enough.
  if (a.SqrMagnitude() == 0.0f) return Identity();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}
Quaternion Quaternion::Euler(float pitch, float yaw, float roll) {
  // z first, then x, then y.
  return AngleAxis(yaw, Vector3::Up()) * AngleAxis(pitch, Vector3::Right()) * AngleAxis(roll, Vector3::Forward());
}
static float Wrap360(float a) {
  float r = Mathf::Repeat(a, 360.0f);
  // Rounding can turn a tiny negative angle into 360 itself, so values within 1e-4 of a full turn
  // become 0.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}
Vector3 Quaternion::ToEuler() const {
  Quaternion q = Normalized();
  // rRC is row R, column C of the rotation matrix for the yaw * pitch * roll order of Euler, in
  // which r12 is -sin(pitch). Another order in Euler would need other elements here.
  float r02 = 2 * (q.x * q.z + q.w * q.y);
  float r10 = 2 * (q.x * q.y + q.w * q.z);
  float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float r12 = 2 * (q.y * q.z - q.w * q.x);
  float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {
    // Within about 0.26 degrees of straight up or down, yaw and roll turn about nearly the same
    // axis and cannot be told apart. Roll is set to 0 and yaw takes the whole turn.
    float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float r20 = 2 * (q.x * q.z - q.w * q.y);
    ey = std::atan2(-r20, r00);
    ez = 0.0f;
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}
static Quaternion FromBasis(Vector3 xa, Vector3 ya, Vector3 za) {
  // Columns are the rotated axes.
  float m00 = xa.x, m01 = ya.x, m02 = za.x;
  float m10 = xa.y, m11 = ya.y, m12 = za.y;
  float m20 = xa.z, m21 = ya.z, m22 = za.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch first derives a component that is well away from zero, then divides by s, which is
  // four times that component. With identity axes the trace is 3, s is 4 and w is 1. Always using
  // the first formula would divide by almost zero near half turns.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 z = forward.Normalized();
  if (z.SqrMagnitude() == 0.0f) return Identity();
  // The order of the cross products fixes the handedness: up x forward gives right, and forward x
  // right gives up. Swapping the operands would mirror the basis, which no quaternion can
  // represent.
  Vector3 x = Vector3::Cross(up, z);
  if (x.SqrMagnitude() < 1e-10f) {
    // Looking straight along up: pick any perpendicular.
    x = Vector3::Cross(std::fabs(z.y) < 0.99f ? Vector3::Up() : Vector3::Forward(), z);
  }
  x = x.Normalized();
  Vector3 y = Vector3::Cross(z, x);
  return FromBasis(x, y, z);
}
Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 f = from.Normalized(), t = to.Normalized();
  float d = Vector3::Dot(f, t);
  if (d >= 1.0f - 1e-6f) return Identity();
  // Opposite vectors have a zero cross product, so any axis perpendicular to f serves for the half
  // turn. Right is tried first, then Up in case f itself lies along Right.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::Right(), f);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), f);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(f, t);
  // Cross product and 1 + dot are the sine and cosine of the half angle, both scaled by the same
  // factor, which Normalized removes. No trigonometric call is needed.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}
float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, hence the absolute value. Angles below about 0.16 degrees are
  // reported as 0, which lets RotateTowards finish on its target.
  float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
  d = std::min(d, 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  // Flipping the sign of b keeps its rotation but makes the blend take the shorter arc.
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .Normalized();
}
Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(theta) approaches 0 and the weights below would lose precision,
  // so a normalized linear blend is used.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}
Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees between the rotations and maxDegrees 30, t is 1/3. Only the upper end is
  // capped, so a negative maxDegrees turns away from the target.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  Matrix4x4 out;
  // Each axis is scaled before it is rotated, so points are scaled first, then rotated, then
  // translated.
  Vector3 xa = r * Vector3{s.x, 0, 0}, ya = r * Vector3{0, s.y, 0}, za = r * Vector3{0, 0, s.z};
  out.m[0] = xa.x; out.m[1] = xa.y; out.m[2] = xa.z; out.m[3] = 0;
  out.m[4] = ya.x; out.m[5] = ya.y; out.m[6] = ya.z; out.m[7] = 0;
  out.m[8] = za.x; out.m[9] = za.y; out.m[10] = za.z; out.m[11] = 0;
  out.m[12] = t.x; out.m[13] = t.y; out.m[14] = t.z; out.m[15] = 1;
  return out;
}
Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float n, float f) {
  Matrix4x4 o;
  float c = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
  // A new matrix is the identity; its bottom-right 1 must go, because w has to be the view depth z
  // alone. Depth n then maps to -n / n = -1 and f to f / f = 1.
  for (float& v : o.m) v = 0;
  o.At(0, 0) = c / aspect;
  o.At(1, 1) = c;
  o.At(2, 2) = (f + n) / (f - n);
  o.At(2, 3) = -2.0f * f * n / (f - n);
  o.At(3, 2) = 1.0f;
  return o;
}
Matrix4x4 Matrix4x4::Orthographic(float l, float r, float b, float t, float n, float f) {
  Matrix4x4 o;
  // Relies on the new matrix being the identity: the untouched bottom row keeps w at 1. Depth n
  // maps to -1 and f to 1, as in Perspective.
  o.At(0, 0) = 2.0f / (r - l);
  o.At(1, 1) = 2.0f / (t - b);
  o.At(2, 2) = 2.0f / (f - n);
  o.At(0, 3) = -(r + l) / (r - l);
  o.At(1, 3) = -(t + b) / (t - b);
  o.At(2, 3) = -(f + n) / (f - n);
  return o;
}
// The inverse of the camera's placement in the world takes world points into view space, with the
// target on the +z axis. If target equals eye, the rotation is the identity.
Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
  return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::One()).Inverse();
}
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
      r.At(row, c) = s;
    }
  return r;
}
Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
          At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
          At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
  // A point whose w is almost 0 has no finite image, so its undivided coordinates are returned.
  if (std::fabs(r.w) < 1e-12f) return {r.x, r.y, r.z};
  return {r.x / r.w, r.y / r.w, r.z / r.w};
}
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
  return {r.x, r.y, r.z};
}
// w = 0 cancels the translation column, so directions and offsets are only rotated and scaled.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  Vector4 r = *this * Vector4{v.x, v.y, v.z, 0};
  return {r.x, r.y, r.z};
}
Matrix4x4 Matrix4x4::Inverse() const {
  const float* a = m;
  float inv[16];
  // inv receives the transposed cofactors, still undivided. The same index pattern serves
  // row-major and column-major storage, since transposing a matrix transposes its inverse.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first column, reusing four cofactors computed above.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // A singular matrix yields the identity, with no signal to the caller. Uniform scale enters the
  // determinant cubed, so a scale of 1e-7 (1e-21) already counts as singular.
  if (std::fabs(det) < 1e-20f) return r;
  det = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
  return r;
}

Color Color::Lerp(Color x, Color y, float t) {
  t = Mathf::Clamp01(t);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

}  // namespace bl

// Math: the one convention every module shares.
//
// Left-handed, y up, z forward. Angles are degrees at the API. Euler angles
// (x pitch, y yaw, z roll) are applied z first, then x, then y; positive
// pitch looks down. Value types only; no allocation anywhere.
//
//   Vector2, Vector3, Vector4, Quaternion, Matrix4x4, Color, Rect, Ray
//   Mathf:      Clamp, Clamp01, Lerp, InverseLerp, MoveTowards, SmoothDamp,
//               DeltaAngle, Repeat, PingPong, Approximately
//   Vector3::   Dot, Cross, Distance, Lerp, MoveTowards, SmoothDamp, Angle,
//               SignedAngle, Project, ProjectOnPlane, Reflect
//   Quaternion: Euler, AngleAxis, LookRotation, FromToRotation, Angle,
//               Lerp, Slerp, RotateTowards, Inverse, ToEuler
#pragma once

#include <cmath>
#include <cstdint>

namespace bl {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
// Shortest length worth normalizing: vectors that do not exceed it become zero, and quaternions
// below it become the identity.
constexpr float kEpsilon = 1e-6f;

namespace Mathf {
// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for descending ranges too: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. An empty range
// gives 0 instead of a division by zero.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// The tolerance is absolute. From 128 upwards neighbouring floats lie more than 1e-5 apart, so
// with the default eps only equal values pass; give a larger eps there.
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }
float MoveTowards(float current, float target, float maxDelta);
// Wraps t into [0, length).
float Repeat(float t, float length);
float PingPong(float t, float length);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// t is clamped, but the result is not wrapped: LerpAngle(350, 10, 0.5) is 360, not 0.
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Critically damped spring towards target; velocity is carried by the caller.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
}  // namespace Mathf

// Equality compares the components exactly, with no tolerance, so computed positions are better
// compared by distance.
struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // Dividing by zero gives infinities or NaN; Normalized tests the length first for that reason.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vector2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when only comparing lengths; the limit must then be squared too, as in
  // 25 <= 5 * 5 for (3, 4).
  float SqrMagnitude() const { return x * x + y * y; }
  // Returns the zero vector for a length of kEpsilon or less, so the result is not always of unit
  // length.
  Vector2 Normalized() const;
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  // Shortens v to maxLength without turning it; shorter vectors come back unchanged.
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  // Indices are not checked: anything other than 0 or 1 selects z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const;
  // False as soon as one component is NaN or infinite, which lets a caller stop a bad value before
  // it spreads through further sums.
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Back() { return {0, 0, -1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Left() { return {-1, 0, 0}; }

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Swapping the operands flips the sign. Right x Up gives Forward and Up x Forward gives Right;
  // LookRotation builds its axes on this. Parallel vectors give zero.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Multiplies component by component, for example to apply a per-axis scale; Dot is the product
  // that yields a single number.
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  // t outside 0..1 extrapolates along the line: t = 2 lands as far beyond b as b is from a.
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
  // Keep one velocity variable per damped value and pass it again on every step; it is both read
  // and written. Starting from rest means starting it at zero.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float dt);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  // Unsigned angle in degrees, 0..180.
  static float Angle(Vector3 from, Vector3 to);
  // Angle from `from` to `to` around `axis`, negative when clockwise seen from the axis tip.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  // Removes the part of v along planeNormal and keeps the rest; the normal may have any length.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  static Vector3 Reflect(Vector3 dir, Vector3 normal);
  // Works per component, so the result can mix a and b. fmin and fmax return the other operand
  // when one is NaN. Growing a bounding box takes Min for one corner and Max for the other.
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Homogeneous coordinates for Matrix4x4: with w = 1 the translation column applies, with w = 0 it
// drops out.
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Vector4&) const = default;
};

// Rotations are expected to have unit length, and the default value is the identity. The
// constructor does not normalize, so hand-made components should go through Normalized before they
// rotate anything.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

  Quaternion operator*(Quaternion o) const;
  Vector3 operator*(Vector3 v) const;  // rotates v
  // Compares components, not rotations: q and -q turn vectors alike but are unequal here. Angle
  // treats them as the same.
  constexpr bool operator==(const Quaternion&) const = default;
  Quaternion Normalized() const;
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }
  // Euler angles in degrees, each in [0, 360).
  Vector3 ToEuler() const;

  static Quaternion Euler(float pitch, float yaw, float roll);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Rotation whose forward (z) is `forward` and whose up is as close to `up` as possible.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // Flips only the vector part, which is the true inverse for unit quaternions alone; other
  // lengths need Normalized first.
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two rotations, 0..180.
  static float Angle(Quaternion a, Quaternion b);
  // Cheaper than Slerp but does not turn at constant speed; the ends and the halfway point agree
  // with it for unit input.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Returns `to` itself once maxDegrees covers the remaining angle, so repeated calls arrive
  // without overshooting.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
};

// Column-major 4x4 matrix (m[column*4 + row]); transforms column vectors.
struct Matrix4x4 {
  // Starts as the identity, which Orthographic and Inverse depend on. Each group of four is one
  // column, so a translation sits in m[12], m[13] and m[14].
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  // Left-handed perspective, depth mapped to [-1, 1] (OpenGL clip space).
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
  // Returns the world-to-view matrix, not the camera's own placement.
  static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);
  // Takes the row first although storage runs by column: At(0, 3) is m[12], the x translation.
  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }
  // In a * b the right-hand matrix acts first on a vector, so a full chain reads projection * view
  // * model.
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  Vector3 MultiplyPoint(Vector3 p) const;  // with perspective divide
  // Skips the divide by w, so it suits matrices whose bottom row is 0, 0, 0, 1, such as those from
  // TRS. A perspective matrix needs MultiplyPoint.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 Inverse() const;
};

// Components are nominally 0..1 but are not clamped, so larger values pass through. The default is
// opaque white.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static Color Lerp(Color x, Color y, float t);
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  // From 0xRRGGBB.
  static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
    // Each channel is a byte divided by 255: 0xFF8000 gives 1, 128 / 255 = 0.502 and 0. Bits above
    // the lowest 24 are ignored, so alpha has to come through its own parameter.
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
  }
};

// A half-line from origin along a unit direction (camera picks, physics casts).
struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
  // distance is a true length only while direction has unit length; nothing here normalizes it.
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
  // All four edges count as inside, so a point on the border shared by two adjoining rectangles is
  // in both. A negative width or height contains nothing.
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

}  // namespace bl

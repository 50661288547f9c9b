#include "engine/anim/ik.h"

#include <cmath>

namespace bl {

void SolveTwoBoneIK(Transform& upper, Transform& mid, Transform& end, Vector3 target) {
  Vector3 a = upper.Position(), b = mid.Position(), c = end.Position();
  float lab = Vector3::Distance(a, b), lbc = Vector3::Distance(b, c);
  if (lab < 1e-5f || lbc < 1e-5f) return;
  float want = Mathf::Clamp(Vector3::Distance(a, target), std::fabs(lab - lbc) + 1e-4f, lab + lbc - 1e-4f);

  // 1. Bend the middle joint until the end is `want` away from the root.
  Vector3 n = Vector3::Cross(b - a, c - b);
  if (n.SqrMagnitude() < 1e-10f) n = Vector3::Cross(target - a, Vector3::Up());
  if (n.SqrMagnitude() < 1e-10f) n = Vector3::Cross(b - a, Vector3::Right());
  if (n.SqrMagnitude() < 1e-10f) return;
  n = n.Normalized();
  float cosNow = Mathf::Clamp(Vector3::Dot((a - b).Normalized(), (c - b).Normalized()), -1.0f, 1.0f);
  float cosWant = Mathf::Clamp((lab * lab + lbc * lbc - want * want) / (2 * lab * lbc), -1.0f, 1.0f);
  float delta = (std::acos(cosWant) - std::acos(cosNow)) * kRad2Deg;
  // Which way opens the joint depends on the plane's orientation: take the one that lands.
  Quaternion r1 = Quaternion::AngleAxis(delta, n), r2 = Quaternion::AngleAxis(-delta, n);
  float e1 = std::fabs(Vector3::Distance(a, b + r1 * (c - b)) - want);
  float e2 = std::fabs(Vector3::Distance(a, b + r2 * (c - b)) - want);
  mid.SetRotation((e1 <= e2 ? r1 : r2) * mid.Rotation());

  // 2. Swing the whole limb from the root so the end lies on the target's line.
  Vector3 c2 = end.Position();
  upper.SetRotation(Quaternion::FromToRotation(c2 - a, target - a) * upper.Rotation());
}

void AimAt(Transform& bone, Vector3 point, Vector3 eulerCorrection, float weight) {
  Vector3 d = point - bone.Position();
  if (d.SqrMagnitude() < 1e-10f || weight <= 0) return;
  Quaternion before = bone.Rotation();
  Quaternion aimed = Quaternion::LookRotation(d.Normalized()) * Quaternion::Euler(eulerCorrection);
  bone.SetRotation(weight >= 1 ? aimed : Quaternion::Slerp(before, aimed, weight));
}

}  // namespace bl

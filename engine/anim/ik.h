// IK helpers: a two-bone limb solver and bone aiming, both in world space.
#pragma once

#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace bl {

// Bends `mid` and swings `upper` so that `end` reaches `target` (or points at
// it, stretched as far as the limb goes). The bend stays in the limb's
// current plane, so an elbow keeps bending the way the pose bends it.
void SolveTwoBoneIK(Transform& upper, Transform& mid, Transform& end, Vector3 target);

// Turns `bone` so its forward axis points at `point`, then rotates it by
// `eulerCorrection` (degrees) in its own space; `weight` blends from the
// current rotation (0) to the aimed one (1).
void AimAt(Transform& bone, Vector3 point, Vector3 eulerCorrection = {}, float weight = 1);

}  // namespace bl

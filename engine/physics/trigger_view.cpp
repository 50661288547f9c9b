/*
 * Once a frame, while the debug view is on, this finds the enabled trigger colliders among the
 * runtime's components and passes each to DebugDraw in a colour looked up by its object's tag.
 * Sizes and poses are worked out again from the live transform on each pass, so no shape data is
 * kept here.
 */
#include "engine/physics/trigger_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/debug_draw.h"

namespace bl {

namespace {

// Round shapes take the largest axis scale: under a scale of (1, 3, 2) a sphere is drawn with
// three times its radius.
float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

void DrawVolume(const Collider& c, Color color) {
  const Transform& t = *c.transform;
  Vector3 scale = t.LossyScale();
  Vector3 centre = t.TransformPoint(c.center);
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    Vector3 s{box->size.x * std::fabs(scale.x), box->size.y * std::fabs(scale.y), box->size.z * std::fabs(scale.z)};
    DebugDraw::Box(centre, s, t.Rotation(), color);
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    DebugDraw::Sphere(centre, sphere->radius * MaxAbs(scale), color);
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    int axis = std::clamp(capsule->direction, 0, 2);
    Vector3 along = axis == 0 ? Vector3::Right() : axis == 1 ? Vector3::Up() : Vector3::Forward();
    float r = capsule->radius * MaxAbs(scale);
    // The height includes both caps, so height 2 and radius 0.5 at unit scale put the sphere
    // centres 0.5 either side of the middle; a capsule shorter than its caps gets 0 and the
    // spheres coincide.
    float half = std::max(0.0f, capsule->height * 0.5f * std::fabs(axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z) - r);
    Vector3 d = t.Rotation() * along * half;
    DebugDraw::Sphere(centre + d, r, color);
    DebugDraw::Sphere(centre - d, r, color);
    DebugDraw::Line(centre - d, centre + d, color);
  }
}

}  // namespace

void TriggerVolumeView::OnStage(Stage stage) {
  if (stage != Stage::AfterFrame || !DebugDraw::Enabled()) return;
  for (Component* comp : Runtime::Current().AllComponents()) {
    auto* c = dynamic_cast<Collider*>(comp);
    if (!c || !c->isTrigger || !c->IsActiveAndEnabled()) continue;
    auto it = tagColors.find(c->gameObject->tag);
    DrawVolume(*c, it != tagColors.end() ? it->second : color);
  }
}

}  // namespace bl

/*
 * Keeps the render system's lists in step with the components: enabling adds a renderer to its
 * list, disabling removes it, and both do nothing when there is no render system. It also looks up
 * a material's texture once, when the material is set, and manages a line's points.
 */
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace bl {

void MeshRenderer::SetMaterial(Material material) {
  material_ = std::move(material);
  // The path only names the object in an error line: not built for untextured swaps (a blinking lamp).
  texture_ = material_.mainTexture.empty()
                 ? nullptr
                 : Textures::Resolve(material_.mainTexture, gameObject ? gameObject->Path() : material_.name);
}
void MeshRenderer::OnEnable() {
  // RegisterIn removes the pointer before adding it, so a repeated enable still leaves one entry.
  if (auto* r = Runtime::Get<RenderSystem>()) RegisterIn<const MeshRenderer>(r->meshes, this, true);
}
void MeshRenderer::OnDisable() {
  if (auto* r = Runtime::Get<RenderSystem>()) RegisterIn<const MeshRenderer>(r->meshes, this, false);
}

// A negative count empties the line; growing it appends default points and keeps the existing
// ones.
void LineRenderer::SetPositionCount(int count) { points_.resize(static_cast<size_t>(std::max(0, count))); }
void LineRenderer::SetPosition(int index, Vector3 p) {
  if (index < 0 || index >= PositionCount()) {
    Log::Error("LineRenderer on " + gameObject->Path() + ": point " + std::to_string(index) + " is outside 0.." +
               std::to_string(PositionCount() - 1));
    return;
  }
  points_[static_cast<size_t>(index)] = p;
}
// Unlike the setter, an index out of range gives a default point without logging.
Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < PositionCount() ? points_[static_cast<size_t>(index)] : Vector3{};
}
std::vector<Vector3> LineRenderer::WorldPositions() const {
  if (worldSpace) return points_;
  std::vector<Vector3> out;
  out.reserve(points_.size());
  Matrix4x4 m = transform->LocalToWorld();
  for (Vector3 p : points_) out.push_back(m.MultiplyPoint3x4(p));
  return out;
}
void LineRenderer::OnEnable() {
  if (auto* r = Runtime::Get<RenderSystem>()) RegisterIn<const LineRenderer>(r->lines, this, true);
}
void LineRenderer::OnDisable() {
  if (auto* r = Runtime::Get<RenderSystem>()) RegisterIn<const LineRenderer>(r->lines, this, false);
}

}  // namespace bl

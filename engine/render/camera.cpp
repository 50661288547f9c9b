/*
 * Enabled cameras sit in the RenderSystem's list, from which Main and AllCameras choose. The
 * remaining methods convert between world space and window pixels, all starting from PixelRect and
 * the object's position and rotation, ignoring its scale. Without a RenderSystem there is no main
 * camera and the list of cameras is empty.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

namespace bl {

void Camera::OnEnable() {
  if (auto* r = Runtime::Get<RenderSystem>()) RegisterIn(r->cameras, this, true);
}
void Camera::OnDisable() {
  if (auto* r = Runtime::Get<RenderSystem>()) RegisterIn(r->cameras, this, false);
}

Camera* Camera::Main() {
  auto* r = Runtime::Get<RenderSystem>();
  if (!r) return nullptr;
  Camera* best = nullptr;
  // In enable order; only a higher depth takes over, so among equals the first enabled stays.
  for (Camera* c : r->cameras)
    if (c->gameObject->CompareTag("MainCamera") && (!best || c->depth > best->depth)) best = c;
  return best;
}

std::vector<Camera*> Camera::AllCameras() {
  auto* r = Runtime::Get<RenderSystem>();
  if (!r) return {};
  // Sorts a copy, since Main relies on the shared list staying in enable order.
  std::vector<Camera*> out = r->cameras;
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

// The far plane is settled first and the near plane is kept within half of it, so the clamp's
// bounds stay in order: a farClip of 0 gives far 0.02 and near 0.01.
float Camera::FarClip() const { return std::max(farClip, kMinNearClip * 2); }
float Camera::NearClip() const { return std::clamp(nearClip, kMinNearClip, FarClip() * 0.5f); }

// Clamps the edges, not the size: x -0.25 with width 0.5 keeps 0 to 0.25, which is 200 pixels of
// an 800 pixel window.
Rect Camera::PixelRect() const {
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

namespace {

// Viewport size with a floor, so an empty viewport gives no division by zero.
Vector2 ViewSize(const Rect& px) { return {std::max(px.width, 1.0f), std::max(px.height, 1.0f)}; }

}  // namespace

Matrix4x4 Camera::Projection() const {
  Vector2 size = ViewSize(PixelRect());
  return Matrix4x4::Perspective(fieldOfView, size.x / size.y, NearClip(), FarClip());
}

Matrix4x4 Camera::View() const {
  // The camera's own frame without scale: view space has +z forward.
  Matrix4x4 m = Matrix4x4::TRS(transform->Position(), transform->Rotation(), Vector3::One());
  return m.Inverse();
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  Rect px = PixelRect();
  Vector2 size = ViewSize(px);
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float nx = (screen.x - px.x) / size.x * 2.0f - 1.0f, ny = (screen.y - px.y) / size.y * 2.0f - 1.0f;
  Vector3 local{nx * t * (size.x / size.y), ny * t, 1.0f};
  Quaternion rot = transform->Rotation();
  Vector3 dir = (rot * local).Normalized();
  // local has z = 1, so scaling it by the near distance lands on the near plane. The normalized
  // dir would fall short of it away from the centre.
  return {transform->Position() + rot * (local * NearClip()), dir};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Rect px = PixelRect();
  Vector2 size = ViewSize(px);
  Vector3 v = Quaternion::Inverse(transform->Rotation()) * (world - transform->Position());
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  // A point level with the camera has no projection, so the viewport's centre stands in for a
  // division by almost zero. Behind the camera the negative z mirrors x and y, so check z before
  // using them.
  if (std::fabs(v.z) < kEpsilon) return {px.x + size.x * 0.5f, px.y + size.y * 0.5f, v.z};
  float nx = v.x / (v.z * t * (size.x / size.y)), ny = v.y / (v.z * t);
  return {px.x + (nx + 1.0f) * 0.5f * size.x, px.y + (ny + 1.0f) * 0.5f * size.y, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Rect px = PixelRect();
  Vector2 size = ViewSize(px);
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float nx = (screen.x - px.x) / size.x * 2.0f - 1.0f, ny = (screen.y - px.y) / size.y * 2.0f - 1.0f;
  // Undoes WorldToScreenPoint: the offsets grow with depth, and z = 0 gives the camera's own
  // position.
  Vector3 local{nx * t * (size.x / size.y) * screen.z, ny * t * screen.z, screen.z};
  return transform->Position() + transform->Rotation() * local;
}

}  // namespace bl

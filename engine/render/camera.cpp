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
  for (Camera* c : r->cameras)
    if (c->gameObject->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  auto* r = Runtime::Get<RenderSystem>();
  if (!r) return {};
  std::vector<Camera*> out = r->cameras;
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

Matrix4x4 Camera::Projection() const {
  return Matrix4x4::Perspective(fieldOfView, Screen::Aspect(), nearClip, farClip);
}

Matrix4x4 Camera::View() const {
  // The camera's own frame without scale: view space has +z forward.
  Matrix4x4 m = Matrix4x4::TRS(transform->Position(), transform->Rotation(), Vector3::One());
  return m.Inverse();
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float nx = screen.x / w * 2.0f - 1.0f, ny = screen.y / h * 2.0f - 1.0f;
  Vector3 local{nx * t * (w / h), ny * t, 1.0f};
  Quaternion rot = transform->Rotation();
  Vector3 dir = (rot * local).Normalized();
  return {transform->Position() + rot * (local * nearClip), dir};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  Vector3 v = Quaternion::Inverse(transform->Rotation()) * (world - transform->Position());
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  if (std::fabs(v.z) < kEpsilon) return {w * 0.5f, h * 0.5f, v.z};
  float nx = v.x / (v.z * t * (w / h)), ny = v.y / (v.z * t);
  return {(nx + 1.0f) * 0.5f * w, (ny + 1.0f) * 0.5f * h, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float nx = screen.x / w * 2.0f - 1.0f, ny = screen.y / h * 2.0f - 1.0f;
  Vector3 local{nx * t * (w / h) * screen.z, ny * t * screen.z, screen.z};
  return transform->Position() + transform->Rotation() * local;
}

}  // namespace bl

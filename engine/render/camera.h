// Camera: a perspective view from its object's transform (looking along +z).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bl {

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  float depth = 0;  // higher draws later (on top)
  Color background = Color::Hex(0x314d79);

  // The enabled, active camera tagged "MainCamera" (the first one), or null.
  static Camera* Main();
  // Enabled, active cameras ordered by depth.
  static std::vector<Camera*> AllCameras();

  Matrix4x4 Projection() const;
  Matrix4x4 View() const;
  // Through the near plane at a screen point (pixels, origin bottom-left).
  Ray ScreenPointToRay(Vector2 screen) const;
  // x, y in pixels; z = distance in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // A screen point z units in front of the camera, back in world space.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace bl

// Camera: a perspective view from its object's transform (looking along +z).
//
// Cameras draw in depth order, lowest first, each into its viewport `rect`
// (fractions of the window) after its own clear: colour and depth (a view of
// its own), the sky (the same, with a sky and a sun behind the scene), depth only (an overlay: what it draws lies over the cameras
// before it, whatever their depth buffer held, as a weapon in the hands does
// over a wall it touches) or nothing. It draws only objects whose layer is
// in its `cullingMask`.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/math/math.h"

namespace bl {

enum class CameraClear { ColorAndDepth, DepthOnly, Nothing, Sky };

class Camera : public Component {
 public:
  static constexpr float kMinNearClip = 0.01f;

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;   // used as at least kMinNearClip and short of farClip
  float farClip = 1000;
  float depth = 0;  // higher draws later (on top)
  Color background = Color::Hex(0x314d79);
  CameraClear clearFlags = CameraClear::ColorAndDepth;
  uint32_t cullingMask = Layers::kAll;
  Rect rect{0, 0, 1, 1};  // viewport, fractions of the window from the bottom-left

  // The main camera: of the enabled, active cameras tagged "MainCamera" the
  // one of highest depth (the one drawn on top); among equal depths the one
  // enabled first. Null when there is none. Aim rays and throws start here,
  // so an overlay (a weapon camera) is left untagged.
  static Camera* Main();
  // Enabled, active cameras in drawing order: by depth, then enable order.
  static std::vector<Camera*> AllCameras();

  // The near and far planes as drawn.
  float NearClip() const;
  float FarClip() const;
  // The viewport in pixels of the current screen.
  Rect PixelRect() const;
  Matrix4x4 Projection() const;
  Matrix4x4 View() const;
  // Through the near plane at a screen point (pixels of the whole screen,
  // origin bottom-left; points outside the viewport extend its frustum).
  Ray ScreenPointToRay(Vector2 screen) const;
  // x, y in screen pixels; z = distance in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // A screen point z units in front of the camera, back in world space.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace bl

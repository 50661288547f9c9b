// What the GL renderer draws in one frame, in its own plain terms. The
// adapter from the engine's render data fills one of these (kept and cleared
// each frame, so its buffers are reused) and hands it to Renderer::Draw.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/gl/primitives.h"

namespace bl::gl {

struct FogSettings {
  bool enabled = true;
  float start = 60;
  float end = 350;
};

struct LightSettings {
  Vector3 direction = Quaternion::Euler(50, -30, 0) * Vector3::Forward();  // where the light travels
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.0f;
  Color skyAmbient{0.52f, 0.58f, 0.68f, 1};
  Color groundAmbient{0.30f, 0.28f, 0.26f, 1};
  bool shadows = true;
  // Shadows fall within this many metres of the camera and fade out towards it.
  float shadowDistance = 40;
};

// The sky of cameras that clear to it: a gradient from the horizon up, a sun
// where the light comes from; distance fog takes the sky's colour behind it.
struct SkySettings {
  Color zenith = Color::Hex(0x3f6fb6);
  Color horizon = Color::Hex(0xb9cde0);
  Color below = Color::Hex(0x6d7378);  // under the horizon
  Color sun{1.0f, 0.93f, 0.78f, 1};
};

struct CameraView {
  Matrix4x4 view;
  Matrix4x4 projection;
  Vector3 position;
  Vector3 forward{0, 0, 1};
  float nearClip = 0.3f, farClip = 1000;
  Color background = Color::Hex(0x314d79);
  bool clearColor = true;  // false: only depth is cleared (an overlay camera)
  bool clearDepth = true;  // with clearColor false: false clears nothing
  bool sky = false;  // with clearColor: the sky behind the scene instead of the background
  Rect viewport{0, 0, 1, 1};  // fractions of the window
  uint32_t cullingMask = 0xffffffffu;
  FogSettings fog;
};

struct MeshItem {
  Primitive mesh = Primitive::Cube;
  std::shared_ptr<const Mesh> built;  // drawn instead of `mesh` when set
  Matrix4x4 model;
  Color color = Color::White();
  unsigned texture = 0;  // 0: plain colour
  Vector4 uvTransform{1, 1, 0, 0};  // scale x, y, offset x, y
  uint32_t layerBit = 1;
  bool transparent = false;
  bool unlit = false;
  bool castShadows = true;
  // Has not moved for a while: its shadow is drawn once into a cached map.
  bool still = false;
};

struct LineItem {
  uint32_t firstPoint = 0, pointCount = 0;  // into Frame::linePoints (world space)
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::White(), endColor = Color::White();
  bool loop = false;
  uint32_t layerBit = 1;
};

struct ParticleItem {
  Vector3 position;
  float size = 1;
  float rotation = 0;  // degrees around the view axis
  Color color = Color::White();
  unsigned texture = 0;
  bool additive = false;
  uint32_t layerBit = 1;
};

// 2D drawing over the 3D views, in pixels with the origin at the bottom-left.
struct UiVertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};
struct UiCommand {
  unsigned texture = 0;  // 0: white
  uint32_t firstIndex = 0, indexCount = 0;
  bool clip = false;
  Rect clipRect;
};

class UiBatch {
 public:
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  // An axis-aligned quad; `uv` has v down (uv.y is the top edge of the image).
  void AddQuad(Rect screen, Rect uv, Color color, unsigned texture);
  // A quad with its own four corners (bottom-left, bottom-right, top-right, top-left).
  void AddQuad(const Vector2 corners[4], const Vector2 uvs[4], Color color, unsigned texture);
  // A pie of `amount` (0..1) of the rect, starting at `startDegrees` (0 = up,
  // 90 = right) and going clockwise or not; the image is cut, not squeezed.
  void AddRadial(Rect screen, Rect uv, Color color, unsigned texture, float amount, float startDegrees,
                 bool clockwise);
  // The same over any four corners (angles are taken in the image's own square).
  void AddRadial(const Vector2 corners[4], Rect uv, Color color, unsigned texture, float amount, float startDegrees,
                 bool clockwise);
  void SetClip(bool clip, Rect rect = {});

  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiCommand> commands;

 private:
  UiCommand& CommandFor(unsigned texture);
  bool clip_ = false;
  Rect clipRect_;
};

struct Frame {
  int width = 1280, height = 720;
  LightSettings light;
  SkySettings sky;
  std::vector<CameraView> cameras;  // in drawing order (by depth)
  std::vector<MeshItem> meshes;
  std::vector<Vector3> linePoints;
  std::vector<LineItem> lines;
  std::vector<ParticleItem> particles;
  UiBatch ui;

  void Clear() {
    cameras.clear();
    meshes.clear();
    linePoints.clear();
    lines.clear();
    particles.clear();
    ui.Clear();
  }
};

}  // namespace bl::gl

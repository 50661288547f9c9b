// RenderSystem: gathers what is to be drawn each frame and gives it to the
// renderer (the window's, or the null renderer headless).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/math/math.h"
#include "engine/render/debug_draw.h"

namespace bl {

class Camera;
class MeshRenderer;
class LineRenderer;
struct Texture;

// One UI image or text, corners in order bottom-left, top-left, top-right,
// bottom-right. Screen canvases give pixels (z 0); world canvases world points.
struct UiDraw {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  bool screenSpace = true;
  Vector3 corners[4];
  Color color;                 // alpha already multiplied by alpha groups
  const Texture* texture = nullptr;
  int fillMethod = 0;          // 0 none, 1 horizontal, 2 vertical, 3 radial
  float fillAmount = 1;
  std::string_view text;       // valid during Render only
  float fontSize = 0;
  int alignment = 0;
  Vector2 size;                // the rectangle in its own units, which fontSize is in
};

// The culling-mask bit of an object's layer (none for a layer out of range).
inline uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0; }

struct ParticleDraw {
  Vector3 position;
  float size = 0;
  Color color;
  const Texture* texture = nullptr;
  uint32_t layerBit = 1;  // the emitter's layer, for the cameras' culling masks
};

struct RenderFrame {
  int width = 0, height = 0;
  std::vector<Camera*> cameras;  // by depth
  std::vector<const MeshRenderer*> meshes;
  std::vector<const LineRenderer*> lines;
  std::vector<ParticleDraw> particles;
  std::vector<UiDraw> ui;  // in draw order
  const DebugItems* debug = nullptr;  // the debug view's items while it is on
  void Clear();
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(const RenderFrame& frame) = 0;
};

// Headless: draws nothing, remembers how much it was given. The render
// stage builds no draw lists for it: Count() takes the registries' sizes.
class NullRenderer : public Renderer {
 public:
  void Render(const RenderFrame& frame) override;
  void Count(size_t meshes, size_t lines, const DebugItems* debug);
  int64_t frames = 0;
  size_t lastMeshes = 0, lastLines = 0, lastParticles = 0, lastUi = 0;
  // The debug view's lines of the last frame (kept only while the view is on).
  std::vector<DebugLine> debugLines;
  size_t lastDebugLabels = 0;
};

// Modules that add to the frame (UI, particles).
class DrawSource {
 public:
  virtual ~DrawSource() = default;
  virtual void CollectDraws(RenderFrame& frame) = 0;
};

class RenderSystem : public Module {
 public:
  void OnStage(Stage stage) override;

  // Not owned; null puts the null renderer back.
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer& GetRenderer() { return renderer_ ? *renderer_ : null_; }
  const NullRenderer& Null() const { return null_; }
  void AddDrawSource(DrawSource* s) { sources_.push_back(s); }
  // Builds the frame without rendering it (tests, screenshots).
  const RenderFrame& BuildFrame();

  int width = 1280, height = 720;

  // Registries kept by the components themselves.
  std::vector<Camera*> cameras;
  std::vector<const MeshRenderer*> meshes;
  std::vector<const LineRenderer*> lines;
  // What the debug view holds (see DebugDraw).
  DebugItems debug;

 private:
  Renderer* renderer_ = nullptr;
  NullRenderer null_;
  std::vector<DrawSource*> sources_;
  RenderFrame frame_;
};

// Adds / removes a component pointer in a registry of the render system.
template <class T>
void RegisterIn(std::vector<T*>& list, T* item, bool add) {
  std::erase(list, item);
  if (add) list.push_back(item);
}

}  // namespace bl

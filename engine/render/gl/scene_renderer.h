// SceneRenderer: the engine's Renderer for the window. It turns the render
// system's frame (cameras, mesh and line renderers, particles, UI draws) into
// a gl::Frame and draws it. The frame and every scratch buffer are kept, so
// a steady scene allocates nothing per frame.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/font.h"
#include "engine/render/gl/frame.h"
#include "engine/render/gl/renderer.h"
#include "engine/render/render_system.h"

namespace bl::gl {

class SceneRenderer : public bl::Renderer {
 public:
  SceneRenderer(gl::Renderer& renderer, Font& font) : renderer_(renderer), font_(font) {}
  void Render(const RenderFrame& frame) override;

  // What the last Render drew, and how long it took (seconds).
  const Frame& LastFrame() const { return frame_; }
  double LastSeconds() const { return lastSeconds_; }
  LightSettings light;
  SkySettings sky;
  // Distance fog in metres, limited to each camera's far clip.
  float fogStart = 80, fogEnd = 420;

  // Turns a render frame into GL terms without drawing (textures still upload).
  void Convert(const RenderFrame& frame);

 private:
  void AddUi(const UiDraw& d, const Matrix4x4* worldToScreen);
  void AddText(const UiDraw& d, const Vector2 corners[4]);
  // The debug view's lines as thin ribbons and its labels as screen text.
  void AddDebug(const DebugItems& debug, const std::vector<Camera*>& cameras);
  unsigned TextureOf(const Texture* t);
  // True when some pixel of the texture is see-through (worked out once per texture).
  bool HasAlpha(const Texture* t);

  // Frames each mesh renderer has stood still (its shadow then goes into the cache).
  struct Stillness {
    Matrix4x4 model;
    uint64_t seen = 0;
    int frames = 0;
  };
  bool Still(const MeshRenderer* m, const Matrix4x4& model);

  gl::Renderer& renderer_;
  std::unordered_map<const MeshRenderer*, Stillness> stillness_;
  uint64_t frameNo_ = 0;
  Font& font_;
  Frame frame_;
  std::vector<GlyphQuad> glyphs_;
  std::unordered_map<const Texture*, bool> hasAlpha_;
  double lastSeconds_ = 0;
};

}  // namespace bl::gl

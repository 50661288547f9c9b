// Renderer: draws a Frame with OpenGL 3.3 core.
//
// Per camera, in the frame's order: clear (colour or depth only), a shadow
// map from the directional light around the first camera's view, opaque
// meshes (lambert + hemisphere ambient + shadow + distance fog), line
// ribbons, transparent meshes back to front, particles as camera-facing
// quads. Then the UI batch over everything. Buffers grow to the largest
// frame seen and are reused, so a steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/frame.h"
#include "engine/render/gl/primitives.h"
#include "engine/render/gl/shader.h"

namespace bl::gl {

struct FontAtlas;

struct RenderStats {
  int drawCalls = 0;
  int meshesDrawn = 0;
  int meshesCulled = 0;
  int64_t triangles = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current GL context; false with `error` when a shader fails.
  bool Init(std::string& error);
  void Draw(const Frame& frame);
  const RenderStats& Stats() const { return stats_; }

  // Textures from RGBA8 pixels, kept under `key`; uploaded again when
  // `version` changes. Stored top row first (v runs down), so pixels given
  // bottom row first are turned over on upload. Returns the GL name.
  unsigned Texture(const void* key, uint64_t version, int width, int height, const uint8_t* rgba, bool bottomUp);
  // Null when `key` has no texture yet.
  const unsigned* FindTexture(const void* key) const;
  void ReleaseTexture(const void* key);
  // An 8-bit font atlas, uploaded on first use.
  unsigned FontTexture(const FontAtlas& atlas);
  unsigned ShadowSize() const { return shadowSize_; }

 private:
  struct SpriteVertex {
    float x, y, z, u, v;
    uint8_t r, g, b, a;
  };
  void DrawCamera(const Frame& f, const CameraView& cam, bool shadowPass);
  void RenderShadowMap(const Frame& f, const CameraView& cam);
  void DrawMeshes(const Frame& f, const CameraView& cam, const Matrix4x4& viewProj, bool transparent);
  void DrawLines(const Frame& f, const CameraView& cam, const Matrix4x4& viewProj);
  void DrawParticles(const Frame& f, const CameraView& cam, const Matrix4x4& viewProj);
  void DrawSprites(const Matrix4x4& viewProj, const CameraView& cam, unsigned texture, bool additive, size_t first,
                   size_t count);
  void DrawUi(const Frame& f);
  const GpuMesh& GpuOf(const MeshItem& m);
  float RadiusOf(const MeshItem& m) const;
  void UploadStream(unsigned buffer, size_t& capacity, const void* data, size_t bytes);

  Shader mesh_, depth_, sprite_, ui_;
  struct MeshUniforms {
    int model, viewProj, normalMat, lightViewProj, uvTransform, color, tex, shadow, lightDir, lightColor, sky, ground,
        camPos, fog, fogColor, unlit, shadowOn;
  } mu_{};
  int depthModel_ = -1, depthViewProj_ = -1;
  int spriteViewProj_ = -1, spriteTex_ = -1, spriteCamPos_ = -1, spriteFog_ = -1, spriteFogColor_ = -1;
  int uiScreen_ = -1, uiTex_ = -1;

  std::unique_ptr<GpuMesh> meshes_[static_cast<int>(Primitive::Count)];
  float meshRadius_[static_cast<int>(Primitive::Count)] = {};
  struct BuiltEntry {
    std::weak_ptr<const Mesh> mesh;
    std::unique_ptr<GpuMesh> gpu;
  };
  std::unordered_map<const Mesh*, BuiltEntry> built_;
  unsigned white_ = 0, softDisc_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  unsigned shadowSize_ = 1024;  // 12 cm texels over the 120 m box: enough, and cheap to fill
  bool shadowReady_ = false;
  Matrix4x4 lightViewProj_;

  unsigned spriteVao_ = 0, spriteVbo_ = 0, uiVao_ = 0, uiVbo_ = 0, uiEbo_ = 0;
  size_t spriteCapacity_ = 0, uiVertexCapacity_ = 0, uiIndexCapacity_ = 0;
  std::vector<SpriteVertex> spriteVerts_;
  std::vector<uint8_t> flipped_;
  std::vector<uint32_t> order_;
  std::vector<float> depthKey_;

  struct TextureEntry {
    unsigned id = 0;
    uint64_t version = 0;
  };
  std::unordered_map<const void*, TextureEntry> textures_;
  RenderStats stats_;
  int width_ = 0, height_ = 0;
};

}  // namespace bl::gl

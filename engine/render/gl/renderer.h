// Renderer: draws a Frame with OpenGL 3.3 core.
//
// Per camera, in the frame's order: clear (colour or depth only), a shadow
// map from the directional light fitted to the first camera's view, opaque
// meshes (lambert + hemisphere ambient + shadow + distance fog), in one
// instanced draw per shape and texture, the sky behind them, line
// ribbons, transparent meshes back to front, particles as camera-facing
// quads. Then the UI batch over everything. Buffers grow to the largest
// frame seen and are reused, so a steady frame allocates nothing.
//
// The edge filter reads the luma that opaque meshes, the sky and the clear
// leave in alpha; see-through things blend colour only, so their own edges
// are left as drawn. A frame with nothing 3D in it (a menu) skips the filter.
//
// Shadows, step by step:
//   1. The part of the first camera's view within the shadow distance is
//      boxed in light space; the box is rounded up and its centre snapped to
//      a coarse grid, so it stays the same while the camera moves a little.
//   2. Still casters (MeshItem::still) are drawn into a cached map only when
//      that box, the light or the still casters change.
//   3. When moving casters stand in the box they are drawn over a second map
//      that holds the cached depths, after only the part last frame's moving
//      casters covered is copied back from the cache; else the cache is sampled.
//   4. Meshes take three filtered taps (a soft edge a few texels wide) and the
//      shadow fades out towards the shadow distance.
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

// How polygon edges are smoothed. Multisampling costs the software renderer
// every sample; there a post-process edge filter does it for about one pass.
enum class AntiAliasing { Off, EdgeFilter, Multisample };

struct RenderStats {
  int drawCalls = 0;
  int meshesDrawn = 0;
  int meshesCulled = 0;
  int64_t triangles = 0;
  int shadowCasters = 0;  // meshes drawn into a shadow map this frame
  bool shadowCacheRedrawn = false;
  int64_t shadowTexelsCopied = 0;  // cached depths restored under the moving casters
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
  // Anti-aliasing of the 3D views (the UI is drawn sharp over them).
  void SetAntiAliasing(AntiAliasing mode) { aa_ = mode; }
  AntiAliasing GetAntiAliasing() const { return aa_; }
  // What "on" means on this driver: the edge filter on a software renderer, else multisampling.
  AntiAliasing PreferredAntiAliasing() const { return softwareDriver_ ? AntiAliasing::EdgeFilter : AntiAliasing::Multisample; }
  // Texel size of the last shadow map, metres (how sharp its edges can be).
  float ShadowTexel() const { return shadowTexel_; }

 private:
  struct SpriteVertex {
    float x, y, z, u, v;
    uint8_t r, g, b, a;
  };
  void DrawCamera(const Frame& f, const CameraView& cam, bool shadowPass);
  void RenderShadowMap(const Frame& f, const CameraView& cam);
  // Step 1: the light's view-projection for this camera; `key` names it.
  Matrix4x4 FitShadowBox(const Frame& f, const CameraView& cam, Vector4& key);
  int DrawCasters(const Frame& f, const CameraView& cam, bool still);
  void DrawMeshes(const Frame& f, const CameraView& cam, const Matrix4x4& viewProj, bool transparent);
  void DrawLines(const Frame& f, const CameraView& cam, const Matrix4x4& viewProj);
  void DrawParticles(const Frame& f, const CameraView& cam, const Matrix4x4& viewProj);
  void DrawSprites(const Matrix4x4& viewProj, const CameraView& cam, unsigned texture, bool additive, size_t first,
                   size_t count);
  void DrawUi(const Frame& f);
  GpuMesh& GpuOf(const MeshItem& m);
  float RadiusOf(const MeshItem& m) const;
  // The 3D views go into an offscreen target when anti-aliased; 0 is the window.
  unsigned BeginScene(int width, int height);
  void EndScene();
  void UploadStream(unsigned buffer, size_t& capacity, const void* data, size_t bytes);

  Shader mesh_, depth_, sprite_, ui_, edge_, sky_;
  // The sky and fog uniforms each shader that fogs shares.
  struct FogUniforms {
    int camPos = -1, fog = -1, fogColor = -1, skyOn = -1, zenith = -1, horizon = -1, below = -1, sunDir = -1,
        sunColor = -1, lumaAlpha = -1;
    void Find(const Shader& s);
    void Set(const Frame& f, const CameraView& cam, bool lumaInAlpha) const;
  } meshFog_, spriteFog_, skyFog_;
  int skyInvViewProj_ = -1;
  const Frame* frame_ = nullptr;  // during Draw
  int edgeTexel_ = -1, edgeTex_ = -1;
  AntiAliasing aa_ = AntiAliasing::Off;
  // This frame's 3D views go to the edge filter: opaque pixels write their luma into alpha.
  bool lumaInAlpha_ = false;
  bool softwareDriver_ = false;
  // The offscreen target, rebuilt when the size or the mode changes.
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneSamples_ = 0, sceneDepth_ = 0, sceneTarget_ = 0, emptyVao_ = 0;
  int sceneWidth_ = 0, sceneHeight_ = 0;
  AntiAliasing sceneMode_ = AntiAliasing::Off;
  struct MeshUniforms {
    int viewProj, lightViewProj, tex, shadow, lightDir, lightColor, sky, ground, shadowOn, shadowFar;
  } mu_{};
  int depthViewProj_ = -1;
  // What each drawn mesh gives the shaders, streamed once per pass.
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float uv[4];
    float unlit;
  };
  void UploadInstances();
  // One instanced draw of `count` instances from `first` of the last upload.
  void DrawInstances(GpuMesh& mesh, size_t first, size_t count);
  std::vector<Instance> instances_;
  unsigned instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  int spriteViewProj_ = -1, spriteTex_ = -1;
  int uiScreen_ = -1, uiTex_ = -1;

  std::unique_ptr<GpuMesh> meshes_[static_cast<int>(Primitive::Count)];
  float meshRadius_[static_cast<int>(Primitive::Count)] = {};
  struct BuiltEntry {
    std::weak_ptr<const Mesh> mesh;
    std::unique_ptr<GpuMesh> gpu;
  };
  std::unordered_map<const Mesh*, BuiltEntry> built_;
  unsigned white_ = 0, softDisc_ = 0;
  // [0] the still casters (cached), [1] those and the moving ones.
  unsigned shadowFbo_[2] = {}, shadowTex_[2] = {};
  unsigned shadowSize_ = 2048;  // about 6 cm texels over a chase camera's box
  bool shadowReady_ = false;
  Matrix4x4 lightViewProj_;
  unsigned shadowSample_ = 0;  // the map the meshes read this frame
  float shadowTexel_ = 0;
  bool cacheValid_ = false;
  // The second map equals the cache outside these rectangles of texels,
  // where moving casters were drawn; all of it is stale after the cache is redrawn.
  struct TexelRect {
    int x0, y0, x1, y1;
    int64_t Area() const { return static_cast<int64_t>(x1 - x0) * (y1 - y0); }
  };
  void NoteMovedCaster(const MeshItem& m);
  std::vector<TexelRect> movedRects_;
  bool movedStale_ = true;
  Vector4 cacheBox_;
  Vector3 cacheLight_;
  uint64_t cacheCasters_ = 0;
  uint32_t cacheMask_ = 0;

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

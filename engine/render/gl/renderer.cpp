#include "engine/render/gl/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/gl/font.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/mesh_builder.h"

namespace bl::gl {

namespace {

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uLightViewProj;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
out vec4 vColor;
void main() {
  vColor = aColor;
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMat * aNormal;
  // Mesh v runs up; textures are stored top row first.
  vUv = vec2(aUv.x, 1.0 - aUv.y) * uUvTransform.xy + uUvTransform.zw;
  vLight = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

// Distance fog towards the camera's background, shared by meshes and sprites.
const char* kFogGlsl = R"(#version 330 core
uniform vec3 uCamPos;
uniform vec3 uFog;  // start, end, on
uniform vec3 uFogColor;
vec3 Fog(vec3 c, vec3 world) {
  float d = distance(world, uCamPos);
  float f = uFog.z * clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  return mix(c, uFogColor, f);
}
)";

const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uUnlit;
uniform float uShadowOn;
out vec4 outColor;
float Shadow(float ndl) {
  if (uShadowOn < 0.5) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
  float bias = 0.0008 + 0.002 * (1.0 - ndl);
  vec2 texel = 1.0 / vec2(textureSize(uShadow, 0));
  float s = 0.0;
  s += texture(uShadow, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z - bias));
  s += texture(uShadow, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z - bias));
  s += texture(uShadow, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z - bias));
  s += texture(uShadow, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z - bias));
  return s * 0.25;
}
void main() {
  vec4 base = uColor * vColor * texture(uTex, vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, -uLightDir), 0.0);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 lit = base.rgb * (ambient + uLightColor * ndl * Shadow(ndl));
  outColor = vec4(Fog(mix(lit, base.rgb, uUnlit), vWorld), base.a);
}
)";

const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* kDepthFs = R"(#version 330 core
void main() {}
)";

const char* kSpriteVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kSpriteFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
out vec4 outColor;
void main() {
  vec4 c = vColor * texture(uTex, vUv);
  outColor = vec4(Fog(c.rgb, vWorld), c.a);
}
)";

const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 outColor;
void main() { outColor = vColor * texture(uTex, vUv); }
)";

// Bounding-sphere radius of each primitive in object space.
float PrimitiveRadius(Primitive p) {
  switch (p) {
    case Primitive::Cube: return 0.8661f;
    case Primitive::Sphere: return 0.5f;
    case Primitive::Capsule: return 1.0f;
    case Primitive::Cylinder: return 1.1181f;
    case Primitive::Plane: return 7.0711f;
    case Primitive::Quad:
    case Primitive::Count: break;
  }
  return 0.7072f;
}

struct Frustum {
  float planes[6][4];
  explicit Frustum(const Matrix4x4& m) {
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 2; ++s) {
        float* p = planes[i * 2 + s];
        float sign = s == 0 ? 1.0f : -1.0f;
        for (int k = 0; k < 4; ++k) p[k] = m.At(3, k) + sign * m.At(i, k);
        float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (len > 0)
          for (float& v : planes[i * 2 + s]) v /= len;
      }
  }
  bool Visible(Vector3 c, float r) const {
    for (const auto& p : planes)
      if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
  }
};

Vector3 Translation(const Matrix4x4& m) { return {m.At(0, 3), m.At(1, 3), m.At(2, 3)}; }

float MaxScale(const Matrix4x4& m) {
  float best = 0;
  for (int c = 0; c < 3; ++c)
    best = std::max(best, m.At(0, c) * m.At(0, c) + m.At(1, c) * m.At(1, c) + m.At(2, c) * m.At(2, c));
  return std::sqrt(best);
}

// Inverse transpose of the upper 3 x 3: normals stay perpendicular under non-uniform scale.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
  float a = m.At(0, 0), b = m.At(0, 1), c = m.At(0, 2);
  float d = m.At(1, 0), e = m.At(1, 1), f = m.At(1, 2);
  float g = m.At(2, 0), h = m.At(2, 1), i = m.At(2, 2);
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
  float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
  float det = a * A + b * B + c * C;
  float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
  // Column-major cofactor matrix / det = inverse transpose.
  const float cof[9] = {A, B, C, D, E, F, G, H, I};
  for (int k = 0; k < 9; ++k) out[k] = cof[k] * inv;
  // cof is laid out by rows of the cofactor matrix; GL reads columns, so transpose.
  std::swap(out[1], out[3]);
  std::swap(out[2], out[6]);
  std::swap(out[5], out[7]);
}

uint8_t Byte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

unsigned MakeTexture(int w, int h, GLenum format, const void* pixels, bool nearest) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  if (!nearest) glGenerateMipmap(GL_TEXTURE_2D);
  return t;
}

void Uniform3(int loc, Color c, float scale = 1) { glUniform3f(loc, c.r * scale, c.g * scale, c.b * scale); }

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  if (white_) glDeleteTextures(1, &white_);
  if (softDisc_) glDeleteTextures(1, &softDisc_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  unsigned buffers[] = {spriteVbo_, uiVbo_, uiEbo_};
  for (unsigned b : buffers)
    if (b) glDeleteBuffers(1, &b);
  unsigned arrays[] = {spriteVao_, uiVao_};
  for (unsigned a : arrays)
    if (a) glDeleteVertexArrays(1, &a);
}

bool Renderer::Init(std::string& error) {
  const std::string meshFs = std::string(kFogGlsl) + kMeshFs, spriteFs = std::string(kFogGlsl) + kSpriteFs;
  if (!mesh_.Build("mesh", kMeshVs, meshFs.c_str(), error) || !depth_.Build("shadow", kDepthVs, kDepthFs, error) ||
      !sprite_.Build("sprite", kSpriteVs, spriteFs.c_str(), error) || !ui_.Build("ui", kUiVs, kUiFs, error))
    return false;
  mu_ = {mesh_.Uniform("uModel"),      mesh_.Uniform("uViewProj"), mesh_.Uniform("uNormalMat"),
         mesh_.Uniform("uLightViewProj"), mesh_.Uniform("uUvTransform"), mesh_.Uniform("uColor"),
         mesh_.Uniform("uTex"),        mesh_.Uniform("uShadow"),   mesh_.Uniform("uLightDir"),
         mesh_.Uniform("uLightColor"), mesh_.Uniform("uSky"),      mesh_.Uniform("uGround"),
         mesh_.Uniform("uCamPos"),     mesh_.Uniform("uFog"),      mesh_.Uniform("uFogColor"),
         mesh_.Uniform("uUnlit"),      mesh_.Uniform("uShadowOn")};
  depthModel_ = depth_.Uniform("uModel");
  depthViewProj_ = depth_.Uniform("uViewProj");
  spriteViewProj_ = sprite_.Uniform("uViewProj");
  spriteTex_ = sprite_.Uniform("uTex");
  spriteCamPos_ = sprite_.Uniform("uCamPos");
  spriteFog_ = sprite_.Uniform("uFog");
  spriteFogColor_ = sprite_.Uniform("uFogColor");
  uiScreen_ = ui_.Uniform("uScreen");
  uiTex_ = ui_.Uniform("uTex");

  for (int i = 0; i < static_cast<int>(Primitive::Count); ++i) {
    meshes_[i] = std::make_unique<GpuMesh>();
    meshes_[i]->Upload(BuildPrimitive(static_cast<Primitive>(i)));
    meshRadius_[i] = PrimitiveRadius(static_cast<Primitive>(i));
  }

  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, GL_RGBA, white, true);
  // Particles without a texture are soft round puffs.
  const int discSize = 64;
  std::vector<uint8_t> disc(discSize * discSize * 4);
  for (int y = 0; y < discSize; ++y)
    for (int x = 0; x < discSize; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / discSize * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / discSize * 2 - 1;
      float a = Mathf::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
      uint8_t* p = &disc[static_cast<size_t>((y * discSize + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = Byte(a * a * (3 - 2 * a));
    }
  softDisc_ = MakeTexture(discSize, discSize, GL_RGBA, disc.data(), false);

  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(shadowSize_),
               static_cast<GLsizei>(shadowSize_), 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  shadowReady_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  glGenVertexArrays(1, &spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  const GLsizei ss = sizeof(SpriteVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offsetof(SpriteVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, ss, reinterpret_cast<void*>(offsetof(SpriteVertex, r)));

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glGenBuffers(1, &uiEbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
  const GLsizei us = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, us, reinterpret_cast<void*>(offsetof(UiVertex, r)));
  glBindVertexArray(0);

  mesh_.Use();
  glUniform1i(mu_.tex, 0);
  glUniform1i(mu_.shadow, 1);
  sprite_.Use();
  glUniform1i(spriteTex_, 0);
  ui_.Use();
  glUniform1i(uiTex_, 0);
  glFrontFace(GL_CW);  // left-handed world: outward faces wind clockwise on screen
  return true;
}

unsigned Renderer::Texture(const void* key, uint64_t version, int w, int h, const uint8_t* rgba, bool bottomUp) {
  auto it = textures_.find(key);
  if (it != textures_.end() && it->second.version == version) return it->second.id;
  if (w <= 0 || h <= 0 || !rgba) return 0;
  if (it != textures_.end()) glDeleteTextures(1, &it->second.id);
  if (bottomUp) {
    size_t row = static_cast<size_t>(w) * 4;
    flipped_.resize(row * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
      std::copy_n(rgba + row * static_cast<size_t>(h - 1 - y), row, flipped_.data() + row * static_cast<size_t>(y));
    rgba = flipped_.data();
  }
  // Tiny images (solid colours) stay sharp; the rest are filtered.
  unsigned id = MakeTexture(w, h, GL_RGBA, rgba, w <= 8 && h <= 8);
  textures_[key] = {id, version};
  return id;
}

const unsigned* Renderer::FindTexture(const void* key) const {
  auto it = textures_.find(key);
  return it == textures_.end() ? nullptr : &it->second.id;
}

void Renderer::ReleaseTexture(const void* key) {
  auto it = textures_.find(key);
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second.id);
  textures_.erase(it);
}

unsigned Renderer::FontTexture(const FontAtlas& atlas) {
  if (atlas.texture) return atlas.texture;
  unsigned id = MakeTexture(atlas.width, atlas.height, GL_RED, atlas.pixels.data(), atlas.nearest);
  // Coverage in red becomes white with that alpha, so text and images share one shader.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const_cast<FontAtlas&>(atlas).texture = id;
  return id;
}

void Renderer::UploadStream(unsigned buffer, size_t& capacity, const void* data, size_t bytes) {
  GLenum target = buffer == uiEbo_ ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for the last frame.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void Renderer::Draw(const Frame& f) {
  stats_ = {};
  width_ = f.width;
  height_ = f.height;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, f.width, f.height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // A camera that clears the whole window hides every camera drawn before it.
  size_t firstCamera = 0;
  for (size_t i = 0; i < f.cameras.size(); ++i) {
    const CameraView& c = f.cameras[i];
    if (c.clearColor && c.viewport == Rect{0, 0, 1, 1}) firstCamera = i;
  }
  if (f.cameras.empty() || !f.cameras[firstCamera].clearColor || !(f.cameras[firstCamera].viewport == Rect{0, 0, 1, 1})) {
    // Nothing covers the whole window: black under the cameras and the UI, as players expect.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  bool shadowDone = false;
  for (size_t i = firstCamera; i < f.cameras.size(); ++i) {
    const CameraView& cam = f.cameras[i];
    bool shadows = f.light.shadows && shadowReady_;
    if (shadows && !shadowDone) {
      RenderShadowMap(f, cam);
      shadowDone = true;
    }
    DrawCamera(f, cam, shadows);
  }
  DrawUi(f);
  glBindVertexArray(0);
}

void Renderer::RenderShadowMap(const Frame& f, const CameraView& cam) {
  const float radius = std::clamp(cam.farClip * 0.25f, 20.0f, 60.0f);
  Vector3 dir = f.light.direction.Normalized();
  Quaternion rot = Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
  Matrix4x4 lightView = Matrix4x4::TRS({}, rot, Vector3::One()).Inverse();
  Vector3 centre = lightView.MultiplyPoint3x4(cam.position + cam.forward * (radius * 0.8f));
  // Snap to whole texels so shadow edges hold still while the camera moves.
  float texel = 2 * radius / static_cast<float>(shadowSize_);
  centre.x = std::floor(centre.x / texel) * texel;
  centre.y = std::floor(centre.y / texel) * texel;
  Matrix4x4 proj = Matrix4x4::Orthographic(centre.x - radius, centre.x + radius, centre.y - radius,
                                           centre.y + radius, centre.z - 250, centre.z + 250);
  lightViewProj_ = proj * lightView;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, static_cast<GLsizei>(shadowSize_), static_cast<GLsizei>(shadowSize_));
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  depth_.Use();
  glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, lightViewProj_.m);
  Frustum frustum(lightViewProj_);
  for (const MeshItem& m : f.meshes) {
    if (m.transparent || !m.castShadows || !(m.layerBit & cam.cullingMask)) continue;
    if (!frustum.Visible(Translation(m.model), RadiusOf(m) * MaxScale(m.model))) continue;
    glUniformMatrix4fv(depthModel_, 1, GL_FALSE, m.model.m);
    GpuOf(m).Draw();
    ++stats_.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

const GpuMesh& Renderer::GpuOf(const MeshItem& m) {
  if (!m.built) return *meshes_[static_cast<int>(m.mesh)];
  // Uploaded once per mesh; a mesh freed and another built at its address is uploaded anew.
  BuiltEntry& e = built_[m.built.get()];
  if (!e.gpu || e.mesh.lock() != m.built) {
    e.gpu = std::make_unique<GpuMesh>();
    e.gpu->Upload(FromBuilt(*m.built));
    e.mesh = m.built;
  }
  return *e.gpu;
}

float Renderer::RadiusOf(const MeshItem& m) const {
  return m.built ? m.built->radius : meshRadius_[static_cast<int>(m.mesh)];
}

void Renderer::DrawCamera(const Frame& f, const CameraView& cam, bool shadows) {
  int vx = static_cast<int>(std::lround(cam.viewport.x * static_cast<float>(f.width)));
  int vy = static_cast<int>(std::lround(cam.viewport.y * static_cast<float>(f.height)));
  int vw = static_cast<int>(std::lround(cam.viewport.width * static_cast<float>(f.width)));
  int vh = static_cast<int>(std::lround(cam.viewport.height * static_cast<float>(f.height)));
  if (vw <= 0 || vh <= 0) return;
  glViewport(vx, vy, vw, vh);
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  if (cam.clearColor) {
    glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clearDepth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
  Matrix4x4 viewProj = cam.projection * cam.view;

  mesh_.Use();
  glUniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, viewProj.m);
  glUniformMatrix4fv(mu_.lightViewProj, 1, GL_FALSE, lightViewProj_.m);
  Vector3 ld = f.light.direction.Normalized();
  glUniform3f(mu_.lightDir, ld.x, ld.y, ld.z);
  Uniform3(mu_.lightColor, f.light.color, f.light.intensity);
  Uniform3(mu_.sky, f.light.skyAmbient);
  Uniform3(mu_.ground, f.light.groundAmbient);
  glUniform3f(mu_.camPos, cam.position.x, cam.position.y, cam.position.z);
  glUniform3f(mu_.fog, cam.fog.start, cam.fog.end, cam.fog.enabled ? 1.0f : 0.0f);
  Uniform3(mu_.fogColor, cam.background);
  glUniform1f(mu_.shadowOn, shadows ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  DrawMeshes(f, cam, viewProj, false);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawLines(f, cam, viewProj);
  mesh_.Use();
  DrawMeshes(f, cam, viewProj, true);
  DrawParticles(f, cam, viewProj);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
}

void Renderer::DrawMeshes(const Frame& f, const CameraView& cam, const Matrix4x4& viewProj, bool transparent) {
  Frustum frustum(viewProj);
  order_.clear();
  depthKey_.resize(f.meshes.size());
  for (uint32_t i = 0; i < f.meshes.size(); ++i) {
    const MeshItem& m = f.meshes[i];
    if (m.transparent != transparent || !(m.layerBit & cam.cullingMask) || m.color.a <= 0) continue;
    Vector3 c = Translation(m.model);
    if (!frustum.Visible(c, RadiusOf(m) * MaxScale(m.model))) {
      ++stats_.meshesCulled;
      continue;
    }
    order_.push_back(i);
    // Big flat things (ground, roads) go last among the opaque: they cover most of the screen.
    float key = (c - cam.position).SqrMagnitude();
    if (!transparent && !m.built && m.mesh == Primitive::Plane) key += 1e12f;
    depthKey_[i] = key;
  }
  // Transparent back to front for blending; opaque front to back, so the depth
  // test rejects hidden pixels before they are shaded (software rasterisers gain most).
  if (transparent)
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) { return depthKey_[a] > depthKey_[b]; });
  else
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) { return depthKey_[a] < depthKey_[b]; });
  unsigned boundTex = ~0u;
  int cull = -1;
  float normalMat[9];
  for (uint32_t i : order_) {
    const MeshItem& m = f.meshes[i];
    // Planes and quads are seen from both sides; closed shapes only from outside.
    int wantCull = !m.built && (m.mesh == Primitive::Plane || m.mesh == Primitive::Quad) ? 0 : 1;
    if (wantCull != cull) {
      if (wantCull) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
      cull = wantCull;
    }
    unsigned tex = m.texture ? m.texture : white_;
    if (tex != boundTex) {
      glBindTexture(GL_TEXTURE_2D, tex);
      boundTex = tex;
    }
    glUniformMatrix4fv(mu_.model, 1, GL_FALSE, m.model.m);
    NormalMatrix(m.model, normalMat);
    glUniformMatrix3fv(mu_.normalMat, 1, GL_FALSE, normalMat);
    glUniform4f(mu_.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform4f(mu_.uvTransform, m.uvTransform.x, m.uvTransform.y, m.uvTransform.z, m.uvTransform.w);
    glUniform1f(mu_.unlit, m.unlit ? 1.0f : 0.0f);
    const GpuMesh& mesh = GpuOf(m);
    mesh.Draw();
    ++stats_.drawCalls;
    ++stats_.meshesDrawn;
    stats_.triangles += mesh.IndexCount() / 3;
  }
}

void Renderer::DrawSprites(const Matrix4x4& viewProj, const CameraView& cam, unsigned texture, bool additive,
                           size_t first, size_t count) {
  if (count == 0) return;
  sprite_.Use();
  glUniformMatrix4fv(spriteViewProj_, 1, GL_FALSE, viewProj.m);
  glUniform3f(spriteCamPos_, cam.position.x, cam.position.y, cam.position.z);
  glUniform3f(spriteFog_, cam.fog.start, cam.fog.end, cam.fog.enabled ? 1.0f : 0.0f);
  Uniform3(spriteFogColor_, cam.background);
  glBindTexture(GL_TEXTURE_2D, texture);
  if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glBindVertexArray(spriteVao_);
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
  if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int64_t>(count / 3);
}

void Renderer::DrawLines(const Frame& f, const CameraView& cam, const Matrix4x4& viewProj) {
  spriteVerts_.clear();
  for (const LineItem& line : f.lines) {
    if (!(line.layerBit & cam.cullingMask) || line.pointCount < 2) continue;
    if (static_cast<size_t>(line.firstPoint) + line.pointCount > f.linePoints.size()) continue;
    const Vector3* pts = &f.linePoints[line.firstPoint];
    uint32_t segments = line.loop ? line.pointCount : line.pointCount - 1;
    for (uint32_t s = 0; s < segments; ++s) {
      Vector3 a = pts[s], b = pts[(s + 1) % line.pointCount];
      float ta = static_cast<float>(s) / static_cast<float>(segments);
      float tb = static_cast<float>(s + 1) / static_cast<float>(segments);
      Vector3 along = b - a;
      // A flat ribbon turned towards the camera.
      Vector3 side = Vector3::Cross(along, cam.position - (a + b) * 0.5f).Normalized();
      if (side.SqrMagnitude() < 0.5f) continue;
      float wa = Mathf::LerpUnclamped(line.startWidth, line.endWidth, ta) * 0.5f;
      float wb = Mathf::LerpUnclamped(line.startWidth, line.endWidth, tb) * 0.5f;
      Color ca = Color::Lerp(line.startColor, line.endColor, ta), cb = Color::Lerp(line.startColor, line.endColor, tb);
      auto v = [&](Vector3 p, float u, float vv, Color c) {
        spriteVerts_.push_back({p.x, p.y, p.z, u, vv, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
      };
      Vector3 a0 = a - side * wa, a1 = a + side * wa, b0 = b - side * wb, b1 = b + side * wb;
      v(a0, 0, 0, ca);
      v(b0, 1, 0, cb);
      v(b1, 1, 1, cb);
      v(a0, 0, 0, ca);
      v(b1, 1, 1, cb);
      v(a1, 0, 1, ca);
    }
  }
  if (spriteVerts_.empty()) return;
  UploadStream(spriteVbo_, spriteCapacity_, spriteVerts_.data(), spriteVerts_.size() * sizeof(SpriteVertex));
  glDisable(GL_CULL_FACE);
  DrawSprites(viewProj, cam, white_, false, 0, spriteVerts_.size());
}

void Renderer::DrawParticles(const Frame& f, const CameraView& cam, const Matrix4x4& viewProj) {
  order_.clear();
  depthKey_.resize(f.particles.size());
  for (uint32_t i = 0; i < f.particles.size(); ++i) {
    const ParticleItem& p = f.particles[i];
    if (!(p.layerBit & cam.cullingMask) || p.color.a <= 0 || p.size <= 0) continue;
    float depth = Vector3::Dot(p.position - cam.position, cam.forward);
    if (depth < cam.nearClip - p.size) continue;
    order_.push_back(i);
    depthKey_[i] = depth;
  }
  if (order_.empty()) return;
  // Additive after alpha-blended; each back to front; then runs of one texture.
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    const ParticleItem &pa = f.particles[a], &pb = f.particles[b];
    if (pa.additive != pb.additive) return pb.additive;
    return depthKey_[a] > depthKey_[b];
  });
  Vector3 right{cam.view.At(0, 0), cam.view.At(0, 1), cam.view.At(0, 2)};
  Vector3 up{cam.view.At(1, 0), cam.view.At(1, 1), cam.view.At(1, 2)};
  spriteVerts_.clear();
  for (uint32_t i : order_) {
    const ParticleItem& p = f.particles[i];
    float h = p.size * 0.5f;
    float rad = p.rotation * kDeg2Rad, c = std::cos(rad), s = std::sin(rad);
    Vector3 rx = (right * c + up * s) * h, ry = (up * c - right * s) * h;
    Vector3 q[4] = {p.position - rx - ry, p.position + rx - ry, p.position + rx + ry, p.position - rx + ry};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    uint8_t r = Byte(p.color.r), g = Byte(p.color.g), b = Byte(p.color.b), a = Byte(p.color.a);
    for (int k : {0, 1, 2, 0, 2, 3}) spriteVerts_.push_back({q[k].x, q[k].y, q[k].z, uv[k][0], uv[k][1], r, g, b, a});
  }
  UploadStream(spriteVbo_, spriteCapacity_, spriteVerts_.data(), spriteVerts_.size() * sizeof(SpriteVertex));
  glDisable(GL_CULL_FACE);
  size_t runStart = 0;
  for (size_t k = 1; k <= order_.size(); ++k) {
    const ParticleItem& first = f.particles[order_[runStart]];
    if (k < order_.size()) {
      const ParticleItem& p = f.particles[order_[k]];
      if (p.texture == first.texture && p.additive == first.additive) continue;
    }
    DrawSprites(viewProj, cam, first.texture ? first.texture : softDisc_, first.additive, runStart * 6,
                (k - runStart) * 6);
    runStart = k;
  }
}

void Renderer::DrawUi(const Frame& f) {
  const UiBatch& ui = f.ui;
  if (ui.commands.empty()) return;
  glViewport(0, 0, f.width, f.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ui_.Use();
  glUniform2f(uiScreen_, static_cast<float>(f.width), static_cast<float>(f.height));
  glBindVertexArray(uiVao_);
  UploadStream(uiVbo_, uiVertexCapacity_, ui.vertices.data(), ui.vertices.size() * sizeof(UiVertex));
  UploadStream(uiEbo_, uiIndexCapacity_, ui.indices.data(), ui.indices.size() * sizeof(uint32_t));
  for (const UiCommand& c : ui.commands) {
    if (c.indexCount == 0) continue;
    if (c.clip) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(c.clipRect.x)), static_cast<GLint>(std::floor(c.clipRect.y)),
                static_cast<GLsizei>(std::ceil(std::max(c.clipRect.width, 0.0f))),
                static_cast<GLsizei>(std::ceil(std::max(c.clipRect.height, 0.0f))));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, c.texture ? c.texture : white_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
    ++stats_.drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace bl::gl

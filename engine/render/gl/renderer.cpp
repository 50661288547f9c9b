/*
 * Draws one Frame in a fixed order of passes that hand GL state and member fields on to each
 * other. After Init has succeeded, Draw chooses the first camera worth drawing, opens an offscreen
 * target when there is geometry to smooth, and has the shadow map made once. Each camera then
 * draws opaque meshes, sky, lines, transparent meshes and particles; EndScene brings the result to
 * the window and DrawUi paints over it. The lists order_, instances_ and spriteVerts_ are scratch
 * space that one pass after another refills, so a pass must upload and draw before the next
 * begins.
 */
#include "engine/render/gl/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>

#include "engine/render/gl/font.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/mesh_builder.h"

namespace bl::gl {

namespace {

// Per instance: the model matrix, the normal matrix, colour, uv transform and unlit flag.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMat;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aUvTransform;
layout(location = 12) in float aUnlit;
layout(location = 13) in vec4 aVertexColor;  // white on primitives
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
out vec4 vColor;
out float vUnlit;
void main() {
  vec4 world = aModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = aNormalMat * aNormal;
  // Mesh v runs up; textures are stored top row first.
  vUv = vec2(aUv.x, 1.0 - aUv.y) * aUvTransform.xy + aUvTransform.zw;
  vLight = uLightViewProj * world;
  vColor = aColor * aVertexColor;
  vUnlit = aUnlit;
  gl_Position = uViewProj * world;
}
)";

// The sky and the distance fog, shared by meshes, sprites and the sky itself.
// Fog goes towards the camera's background, or towards the sky's horizon
// (with the sun's glow) for a camera that shows the sky, so far things melt into it.
const char* kFogGlsl = R"(#version 330 core
uniform vec3 uCamPos;
// 1 while the edge filter follows: opaque pixels keep their luma in alpha for it.
uniform float uLumaAlpha;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
uniform vec3 uFog;  // start, end, on
uniform vec3 uFogColor;
uniform float uSkyOn;
uniform vec3 uZenith, uHorizon, uBelow, uSunDir, uSunColor;
vec3 SkyGlow(vec3 d) {
  float s = max(dot(d, uSunDir), 0.0);
  return uSunColor * (0.35 * pow(s, 8.0));
}
vec3 Sky(vec3 d) {
  vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.55)) : mix(uHorizon, uBelow, min(-d.y * 6.0, 1.0));
  float s = max(dot(d, uSunDir), 0.0);
  return c + SkyGlow(d) + uSunColor * smoothstep(0.9994, 0.9997, s) * 2.0;
}
vec3 Fog(vec3 c, vec3 world) {
  float d = distance(world, uCamPos);
  float f = uFog.z * clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  vec3 towards = uFogColor;
  if (uSkyOn > 0.5) towards = uHorizon + SkyGlow((world - uCamPos) / max(d, 0.001));
  return mix(c, towards, f);
}
)";

// The sky behind everything drawn: a full-screen triangle at the far plane
// (only pixels nothing covered pass the depth test), its ray from the eye.
const char* kSkyVs = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vFar;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
  vFar = w.xyz / w.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Carries no #version line of its own: Init puts kFogGlsl, which starts with one, in front of it,
// as it does for kMeshFs and kSpriteFs. The view ray is the far-plane point less the eye.
const char* kSkyFs = R"(
in vec3 vFar;
out vec4 outColor;
void main() {
  vec3 c = Sky(normalize(vFar - uCamPos));
  outColor = vec4(c, mix(1.0, Luma(c), uLumaAlpha));
}
)";

// Light is ambient, blended from ground to sky by the normal's y, plus the sun's share times the
// shadow; unlit items skip it but still take fog. Back faces flip their normal, so a plane is lit
// from either side. The shadow bias grows from 0.0008 facing the light to 0.0028 at a grazing
// angle. Alpha is the item's own, or the luma when the edge filter is to follow.
const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
in vec4 vColor;
in float vUnlit;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uShadowOn;
uniform vec2 uShadowFar;  // no shadow beyond x; fading from y
out vec4 outColor;
float Shadow(float ndl) {
  if (uShadowOn < 0.5 || ndl <= 0.0) return 1.0;
  float fade = clamp((distance(vWorld, uCamPos) - uShadowFar.y) / max(uShadowFar.x - uShadowFar.y, 0.001), 0.0, 1.0);
  if (fade >= 1.0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
  float bias = 0.0008 + 0.002 * (1.0 - ndl);
  // Three compared-and-filtered taps on a triangle a texel and a half
  // out: a smooth edge about three texels wide whichever way it runs
  // across the map. Every tap is paid on every lit pixel, so three, not four
  // (two on a line leave edges along that line one texel sharp, stepped).
  vec2 texel = 1.0 / vec2(textureSize(uShadow, 0));
  float z = p.z - bias;
  float s = texture(uShadow, vec3(p.xy + vec2(0.0, 1.5) * texel, z)) +
            texture(uShadow, vec3(p.xy + vec2(1.3, -0.75) * texel, z)) +
            texture(uShadow, vec3(p.xy + vec2(-1.3, -0.75) * texel, z));
  return mix(s / 3.0, 1.0, fade);
}
void main() {
  vec4 base = vColor * texture(uTex, vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, -uLightDir), 0.0);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 lit = base.rgb * (ambient + uLightColor * ndl * Shadow(ndl));
  vec3 c = Fog(mix(lit, base.rgb, vUnlit), vWorld);
  outColor = vec4(c, mix(base.a, Luma(c), uLumaAlpha));
}
)";

// Uses locations 0 and 3 just as kMeshVs does, so the same vertex arrays and instance buffer serve
// both passes; a change to one layout must be made in the other.
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aModel * vec4(aPos, 1.0); }
)";

// Empty on purpose: the depth is written without help from the shader, and the shadow framebuffers
// have no colour attachment.
const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// Positions arrive in world space, since DrawLines and DrawParticles build their corners on the
// CPU, so there is no model matrix and the position also serves the fog.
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

// Fog changes the colour alone; alpha stays the blend weight.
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

// Maps pixels to clip space with y = 0 at the bottom, the same origin glScissor uses for clip
// rects. On a window 800 pixels wide, x = 400 becomes 400 / 800 * 2 - 1 = 0, the middle.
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

// One shader covers images, text and plain fills: fonts are swizzled to white with coverage as
// alpha, and a fill samples the white texture.
const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 outColor;
void main() { outColor = vColor * texture(uTex, vUv); }
)";

// A full-screen triangle from the vertex id alone.
const char* kScreenVs = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The edge filter, one pass. The scene pass left each pixel's luma in its
// alpha, so the test reads one channel of the four diagonal neighbours.
// Where the brightness steps, two bilinear taps along the edge (found from
// those neighbours) take in a share of the pixels across it; on flat ground
// the taps fall on the pixel itself. A software renderer runs both sides of
// every branch, so there is no early way out to take: the cost is the taps,
// and the filter keeps to one pair along the edge.
const char* kEdgeFs = R"(#version 330 core
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 outColor;
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy), last = textureSize(uScene, 0) - 1;
  float m = texelFetch(uScene, at, 0).a;
  float nw = texelFetch(uScene, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).a;
  float ne = texelFetch(uScene, clamp(at + ivec2(1, 1), ivec2(0), last), 0).a;
  float sw = texelFetch(uScene, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).a;
  float se = texelFetch(uScene, clamp(at + ivec2(1, -1), ivec2(0), last), 0).a;
  float lo = min(m, min(min(nw, ne), min(sw, se)));
  float hi = max(m, max(max(nw, ne), max(sw, se)));
  float edge = step(max(0.05, hi * 0.125), hi - lo);
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * (edge / 3.0) * uTexel;
  vec2 uv = gl_FragCoord.xy * uTexel;
  outColor = vec4(0.5 * (texture(uScene, uv - dir).rgb + texture(uScene, uv + dir).rgb), 1.0);
}
)";

// Bounding-sphere radius of each primitive in object space.
float PrimitiveRadius(Primitive p) {
  // These must match the sizes in BuildPrimitive and are rounded up, so that culling keeps a shape
  // whose corner just touches the view. The cylinder has radius 0.5 and half height 1, and the
  // root of 0.25 + 1 is 1.1180, written as 1.1181.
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

// Six planes taken from a view-projection matrix, their normals pointing inwards, to test bounding
// spheres in world space. It serves the cameras and, built from lightViewProj_, the shadow map.
struct Frustum {
  float planes[6][4];
  explicit Frustum(const Matrix4x4& m) {
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 2; ++s) {
        float* p = planes[i * 2 + s];
        float sign = s == 0 ? 1.0f : -1.0f;
        // A point is inside when -w <= x <= w in clip space, that is when w + x and w - x are both
        // at least 0. Adding row i to the w row, or subtracting it, gives those sums as plane
        // coefficients; the same holds for y and z.
        for (int k = 0; k < 4; ++k) p[k] = m.At(3, k) + sign * m.At(i, k);
        // Unit normals turn the plane value into a true distance, which Visible needs to compare
        // it with a radius.
        float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (len > 0)
          for (float& v : planes[i * 2 + s]) v /= len;
      }
  }
  // Rejects a sphere once it lies wholly behind one plane: with radius 0.5, a distance of -0.6 is
  // out and -0.4 stays in. A sphere outside near a corner of the view can still pass, which costs
  // a draw but loses nothing visible.
  bool Visible(Vector3 c, float r) const {
    for (const auto& p : planes)
      if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
  }
};

Vector3 Translation(const Matrix4x4& m) { return {m.At(0, 3), m.At(1, 3), m.At(2, 3)}; }

// The longest of the three axis columns: a scale of (2, 1, 3) gives 3. The squares are compared
// and the root is taken once. Callers multiply an object-space radius by it.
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
  // Expands along the first row. A scale of (2, 1, 1) has cofactors 1, 2, 2 on the diagonal and
  // det 2, so the result is 0.5, 1, 1. A matrix flattened along an axis has det 0 and yields zeros
  // instead of a division by zero.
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

// Adding 0.5 before the cast rounds to the nearest step instead of down: 0.5 becomes 127.5 + 0.5 =
// 128. The clamp keeps values outside 0..1 from wrapping around.
uint8_t Byte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

// Leaves the new texture bound, which FontTexture relies on to set further parameters.
unsigned MakeTexture(int w, int h, GLenum format, const void* pixels, bool nearest) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows are packed tightly. With GL's default alignment of 4, a one-byte-per-pixel atlas whose
  // width is not a multiple of 4 would be read skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  // Nearest textures get no mipmaps, so their minifying filter must not ask for any; GL treats a
  // texture with missing levels as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  if (!nearest) glGenerateMipmap(GL_TEXTURE_2D);
  return t;
}

void Uniform3(int loc, Color c, float scale = 1) { glUniform3f(loc, c.r * scale, c.g * scale, c.b * scale); }

}  // namespace

// Each program that includes kFogGlsl has locations of its own, hence one FogUniforms per shader,
// looked up after that shader is built.
void Renderer::FogUniforms::Find(const Shader& s) {
  camPos = s.Uniform("uCamPos");
  fog = s.Uniform("uFog");
  fogColor = s.Uniform("uFogColor");
  skyOn = s.Uniform("uSkyOn");
  zenith = s.Uniform("uZenith");
  horizon = s.Uniform("uHorizon");
  below = s.Uniform("uBelow");
  sunDir = s.Uniform("uSunDir");
  sunColor = s.Uniform("uSunColor");
  lumaAlpha = s.Uniform("uLumaAlpha");
}

// Writes to the program in use, so the caller must call Use on the matching shader first. The fog
// range and background come from the camera, the sky colours and the sun from the frame.
void Renderer::FogUniforms::Set(const Frame& f, const CameraView& cam, bool lumaInAlpha) const {
  glUniform1f(lumaAlpha, lumaInAlpha ? 1.0f : 0.0f);
  glUniform3f(camPos, cam.position.x, cam.position.y, cam.position.z);
  glUniform3f(fog, cam.fog.start, cam.fog.end, cam.fog.enabled ? 1.0f : 0.0f);
  Uniform3(fogColor, cam.background);
  glUniform1f(skyOn, cam.sky ? 1.0f : 0.0f);
  Uniform3(zenith, f.sky.zenith);
  Uniform3(horizon, f.sky.horizon);
  Uniform3(below, f.sky.below);
  // The light's direction is the way the light travels; the shader wants the way to the sun, so it
  // is negated.
  Vector3 toSun = -f.light.direction.Normalized();
  glUniform3f(sunDir, toSun.x, toSun.y, toSun.z);
  Uniform3(sunColor, f.sky.sun);
}

Renderer::Renderer() = default;

// Must run while the GL context is still current, and so must the release of the meshes, which are
// members and go after this body. Handles still at zero, as after an Init that stopped early, are
// skipped.
Renderer::~Renderer() {
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  if (white_) glDeleteTextures(1, &white_);
  if (softDisc_) glDeleteTextures(1, &softDisc_);
  for (int i = 0; i < 2; ++i) {
    if (shadowTex_[i]) glDeleteTextures(1, &shadowTex_[i]);
    if (shadowFbo_[i]) glDeleteFramebuffers(1, &shadowFbo_[i]);
  }
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) glDeleteTextures(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  if (sceneSamples_) glDeleteRenderbuffers(1, &sceneSamples_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  unsigned buffers[] = {spriteVbo_, uiVbo_, uiEbo_, instanceVbo_};
  for (unsigned b : buffers)
    if (b) glDeleteBuffers(1, &b);
  unsigned arrays[] = {spriteVao_, uiVao_};
  for (unsigned a : arrays)
    if (a) glDeleteVertexArrays(1, &a);
}

// Needs a current GL context with the entry points loaded. The shaders are built one after another
// and the first failure ends Init with false, before any buffer or texture is made.
bool Renderer::Init(std::string& error) {
  const std::string meshFs = std::string(kFogGlsl) + kMeshFs, spriteFs = std::string(kFogGlsl) + kSpriteFs,
                    skyFs = std::string(kFogGlsl) + kSkyFs;
  if (!mesh_.Build("mesh", kMeshVs, meshFs.c_str(), error) || !depth_.Build("shadow", kDepthVs, kDepthFs, error) ||
      !sprite_.Build("sprite", kSpriteVs, spriteFs.c_str(), error) || !ui_.Build("ui", kUiVs, kUiFs, error) ||
      !edge_.Build("edge filter", kScreenVs, kEdgeFs, error) || !sky_.Build("sky", kSkyVs, skyFs.c_str(), error))
    return false;
  meshFog_.Find(mesh_);
  spriteFog_.Find(sprite_);
  skyFog_.Find(sky_);
  skyInvViewProj_ = sky_.Uniform("uInvViewProj");
  edgeTexel_ = edge_.Uniform("uTexel");
  edgeTex_ = edge_.Uniform("uScene");
  const char* driver = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString can return null, and a std::string must not be built from that.
  std::string name = driver ? driver : "";
  softwareDriver_ = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                    name.find("Software") != std::string::npos;
  // The core profile refuses to draw without a bound vertex array, even when, as for the sky and
  // the edge filter, the shader works from the vertex id alone.
  glGenVertexArrays(1, &emptyVao_);
  aa_ = PreferredAntiAliasing();  // on unless the game turns it off
  // Filled by position, so the order here must follow the order of the fields.
  mu_ = {mesh_.Uniform("uViewProj"),   mesh_.Uniform("uLightViewProj"), mesh_.Uniform("uTex"),
         mesh_.Uniform("uShadow"),     mesh_.Uniform("uLightDir"),      mesh_.Uniform("uLightColor"),
         mesh_.Uniform("uSky"),        mesh_.Uniform("uGround"),        mesh_.Uniform("uShadowOn"),
         mesh_.Uniform("uShadowFar")};
  glGenBuffers(1, &instanceVbo_);
  depthViewProj_ = depth_.Uniform("uViewProj");
  spriteViewProj_ = sprite_.Uniform("uViewProj");
  spriteTex_ = sprite_.Uniform("uTex");
  uiScreen_ = ui_.Uniform("uScreen");
  uiTex_ = ui_.Uniform("uTex");

  // The enum value is the index into both arrays, which is how GpuOf and RadiusOf find a primitive
  // later.
  for (int i = 0; i < static_cast<int>(Primitive::Count); ++i) {
    meshes_[i] = std::make_unique<GpuMesh>();
    meshes_[i]->Upload(BuildPrimitive(static_cast<Primitive>(i)));
    meshRadius_[i] = PrimitiveRadius(static_cast<Primitive>(i));
  }

  // Stands in wherever an item has no texture: multiplying by white leaves its colour alone, so no
  // second shader is needed.
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, GL_RGBA, white, true);
  // Particles without a texture are soft round puffs.
  const int discSize = 64;
  std::vector<uint8_t> disc(discSize * discSize * 4);
  for (int y = 0; y < discSize; ++y)
    for (int x = 0; x < discSize; ++x) {
      // Takes the pixel's centre to -1..1: x = 0 gives 0.5 / 64 * 2 - 1, about -0.984. Alpha falls
      // from the middle to 0 at radius 1, and the clamp holds the corners beyond it at 0.
      float dx = (static_cast<float>(x) + 0.5f) / discSize * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / discSize * 2 - 1;
      float a = Mathf::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
      uint8_t* p = &disc[static_cast<size_t>((y * discSize + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      // The curve a * a * (3 - 2a) starts and ends flat, so neither the rim nor the middle shows a
      // crease; a = 0.5 stays 0.5.
      p[3] = Byte(a * a * (3 - 2 * a));
    }
  softDisc_ = MakeTexture(discSize, discSize, GL_RGBA, disc.data(), false);

  shadowReady_ = true;
  // Map 0 keeps the still casters from frame to frame; map 1 is a copy of it with the moving
  // casters drawn in. Both must be complete for shadows to be used at all.
  for (int i = 0; i < 2; ++i) {
    glGenTextures(1, &shadowTex_[i]);
    glBindTexture(GL_TEXTURE_2D, shadowTex_[i]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(shadowSize_),
                 static_cast<GLsizei>(shadowSize_), 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shader reads the map through sampler2DShadow, which needs the compare mode: a tap
    // returns 1 where the tested depth is at most the stored one, meaning lit, and linear
    // filtering blends such results, not depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_[i]);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_[i], 0);
    // With no colour attachment, the draw and read buffers must be set to none, or GL 3.3 calls
    // the framebuffer incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    shadowReady_ = shadowReady_ && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  shadowSample_ = shadowTex_[0];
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
  // Colours are stored as bytes and normalized, so 255 reaches the shader as 1.0; the UI vertices
  // do the same.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, ss, reinterpret_cast<void*>(offsetof(SpriteVertex, r)));

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glGenBuffers(1, &uiEbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  // Bound while uiVao_ is bound, so the array remembers this index buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
  const GLsizei us = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, us, reinterpret_cast<void*>(offsetof(UiVertex, r)));
  glBindVertexArray(0);

  // Sampler uniforms take texture unit numbers and keep them with the program, so they are set
  // once: images on unit 0, the shadow map on unit 1. DrawCamera must bind to match.
  mesh_.Use();
  glUniform1i(mu_.tex, 0);
  glUniform1i(mu_.shadow, 1);
  sprite_.Use();
  glUniform1i(spriteTex_, 0);
  ui_.Use();
  glUniform1i(uiTex_, 0);
  edge_.Use();
  glUniform1i(edgeTex_, 0);
  glFrontFace(GL_CW);  // left-handed world: outward faces wind clockwise on screen
  return true;
}

// Returns the GL texture for an image, uploading it when the key is new or its version has
// changed. The pixels are not compared, so a caller that edits an image must pass a different
// version for the change to show.
unsigned Renderer::Texture(const void* key, uint64_t version, int w, int h, const uint8_t* rgba, bool bottomUp) {
  auto it = textures_.find(key);
  if (it != textures_.end() && it->second.version == version) return it->second.id;
  // An entry already cached stays untouched when the new image is empty or null. The 0 returned
  // here is drawn as plain white by the mesh and UI passes.
  if (w <= 0 || h <= 0 || !rgba) return 0;
  if (it != textures_.end()) glDeleteTextures(1, &it->second.id);
  // Reverses the rows so that the top one is stored first, as kMeshVs expects: for h = 4, stored
  // row 0 is source row 3. The scratch buffer is a member, so its memory is reused between
  // uploads.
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

// Looks up without uploading and ignores the version. The pointer leads into the cache entry, so
// it must not be kept past ReleaseTexture for the same key.
const unsigned* Renderer::FindTexture(const void* key) const {
  auto it = textures_.find(key);
  return it == textures_.end() ? nullptr : &it->second.id;
}

// An unknown key does nothing. The id is dead after this, so an item that still carries it must
// not be drawn.
void Renderer::ReleaseTexture(const void* key) {
  auto it = textures_.find(key);
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second.id);
  textures_.erase(it);
}

// Uploads an atlas on first use and stores the id in the atlas itself, not in textures_, so
// ReleaseTexture cannot find it. While the stored id is non-zero, changed pixels are not sent
// again.
unsigned Renderer::FontTexture(const FontAtlas& atlas) {
  if (atlas.texture) return atlas.texture;
  unsigned id = MakeTexture(atlas.width, atlas.height, GL_RED, atlas.pixels.data(), atlas.nearest);
  // Coverage in red becomes white with that alpha, so text and images share one shader.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  // MakeTexture sets repeat; clamping keeps glyphs at the atlas border from picking up pixels of
  // the opposite edge when filtered.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const_cast<FontAtlas&>(atlas).texture = id;
  return id;
}

// Replaces a buffer's contents and leaves the buffer bound. For uiEbo_ the binding is recorded in
// the current vertex array, so uiVao_ must be bound by then. The capacity is in bytes and never
// shrinks.
void Renderer::UploadStream(unsigned buffer, size_t& capacity, const void* data, size_t bytes) {
  GLenum target = buffer == uiEbo_ ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    // Growing at least twofold keeps reallocations rare while a scene fills up: from 1000 bytes, a
    // need of 1200 gives 2000 and a need of 5000 gives 5000.
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for the last frame.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

namespace {

// Whether any camera from `first` on has a mesh, line or particle on its layers.
bool AnyGeometry(const Frame& f, size_t first) {
  // Joins the layer masks of the cameras, so one pass over the items is enough. Position does not
  // count: an item out of view still makes the answer true.
  uint32_t layers = 0;
  for (size_t i = first; i < f.cameras.size(); ++i) layers |= f.cameras[i].cullingMask;
  auto seen = [&](const auto& items) {
    return std::any_of(items.begin(), items.end(), [&](const auto& item) { return (item.layerBit & layers) != 0; });
  };
  return seen(f.meshes) || seen(f.lines) || seen(f.particles);
}

}  // namespace

// Keeps a pointer to the frame for DrawSprites, so the frame must stay alive and unchanged during
// the call.
void Renderer::Draw(const Frame& f) {
  stats_ = {};
  frame_ = &f;
  width_ = f.width;
  height_ = f.height;
  // A camera that clears the whole window hides every camera drawn before it.
  size_t firstCamera = 0;
  // The last full-window clear wins: if the second of three cameras clears the window, drawing
  // starts at index 1. With no such camera it starts at 0.
  for (size_t i = 0; i < f.cameras.size(); ++i) {
    const CameraView& c = f.cameras[i];
    if (c.clearColor && c.viewport == Rect{0, 0, 1, 1}) firstCamera = i;
  }
  // Menus show a bare background under their panels: no edges to smooth, no full-screen pass to pay.
  sceneTarget_ = AnyGeometry(f, firstCamera) ? BeginScene(f.width, f.height) : 0;
  // Must come after BeginScene, which brings sceneMode_ up to date. Multisampling and direct
  // drawing leave alpha as plain opacity.
  lumaInAlpha_ = sceneTarget_ != 0 && sceneMode_ == AntiAliasing::EdgeFilter;
  glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_);
  glViewport(0, 0, f.width, f.height);
  glDisable(GL_SCISSOR_TEST);
  // glClear obeys the scissor test and the write masks, so state left over from the last frame is
  // reset before anything is cleared.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (f.cameras.empty() || !f.cameras[firstCamera].clearColor || !(f.cameras[firstCamera].viewport == Rect{0, 0, 1, 1})) {
    // Nothing covers the whole window: black under the cameras and the UI, as players expect.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  bool shadowDone = false;
  for (size_t i = firstCamera; i < f.cameras.size(); ++i) {
    const CameraView& cam = f.cameras[i];
    bool shadows = f.light.shadows && shadowReady_;
    // The map is fitted to the first camera drawn, and later cameras reuse it along with
    // lightViewProj_ and shadowSample_.
    if (shadows && !shadowDone) {
      RenderShadowMap(f, cam);
      shadowDone = true;
    }
    DrawCamera(f, cam, shadows);
  }
  // The scene goes to the window before the UI is drawn, so neither the edge filter nor
  // multisampling touches text and panels.
  EndScene();
  DrawUi(f);
  glBindVertexArray(0);
}

namespace {

// Order-free fingerprint of the still casters: any one moved, added or gone changes it.
uint64_t CasterPrint(const MeshItem& m) {
  // The shape seeds the hash and the matrix bytes follow one by one, so a byte's place matters
  // within one caster. RenderShadowMap adds the results up, and it is this sum that does not
  // depend on the order of the items.
  uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(m.mesh);
  const auto* bytes = reinterpret_cast<const unsigned char*>(m.model.m);
  for (size_t i = 0; i < sizeof m.model.m; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

// Used both for the fingerprint and for the drawing, so the two look at the same set of casters.
// It depends on the camera's layers, which is why the mask is part of the cache test.
bool CastsShadow(const MeshItem& m, const CameraView& cam) {
  return !m.transparent && m.castShadows && (m.layerBit & cam.cullingMask) && m.color.a > 0;
}

}  // namespace

// Returns the light's view-projection matrix for a square box around the part of the view that
// gets shadows. The key holds the box's centre and half size; with the light direction it decides
// the whole matrix, so equal keys and directions mean the cached map still fits.
Matrix4x4 Renderer::FitShadowBox(const Frame& f, const CameraView& cam, Vector4& key) {
  Vector3 dir = f.light.direction.Normalized();
  // Looking almost straight up or down, the usual up vector is nearly parallel to the direction
  // and leaves the roll undefined, so forward takes its place.
  Quaternion rot = Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
  Matrix4x4 lightView = Matrix4x4::TRS({}, rot, Vector3::One()).Inverse();
  // The view's corners at the near plane and at the shadow distance, in light space.
  Matrix4x4 toWorld = (cam.projection * cam.view).Inverse();
  // Keeps far above near, so the division below cannot be by zero. The fraction t says how far
  // from the near to the far plane shadows reach: near 1, far 101 and shadow distance 51 give 0.5.
  float n = cam.nearClip, far = std::max(cam.farClip, n + 0.01f);
  float t = Mathf::Clamp01((std::min(f.light.shadowDistance, far) - n) / (far - n));
  Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f}) {
      Vector3 pn = toWorld.MultiplyPoint({x, y, -1}), pf = toWorld.MultiplyPoint({x, y, 1});
      // The edges of the view are straight lines, so moving a fraction t along each from its near
      // corner lands on the plane at the shadow distance. Four edges with two points each bound
      // the region.
      for (Vector3 p : {pn, pn + (pf - pn) * t}) {
        Vector3 l = lightView.MultiplyPoint3x4(p);
        lo = Vector3::Min(lo, l);
        hi = Vector3::Max(hi, l);
      }
    }
  // Rounded up to 4 m and snapped to a quarter of itself: the same box for
  // many frames, so the cached map holds; a margin of one step keeps the view inside.
  float half = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f / 4.0f) * 4.0f;
  // A view 37 m across needs 18.5, which rounds up to 20; the step is then 5 and the final half
  // size 25. Rounding the centre moves it by at most 2.5, which the added step covers. The limits
  // keep the size between 4 and 400 before that step.
  half = std::clamp(half, 4.0f, 400.0f);
  float step = half / 4;
  Vector3 c = (lo + hi) * 0.5f;
  c.x = std::round(c.x / step) * step;
  c.y = std::round(c.y / step) * step;
  // Depth is snapped much more coarsely, to 50 m, since the box reaches 300 m either way along the
  // light and a shift of up to 25 m matters little.
  c.z = std::round(c.z / 50.0f) * 50.0f;
  half += step;
  key = {c.x, c.y, c.z, half};
  // The width of one texel in world units; a box 50 m wide on a map of 2000 texels would give
  // 0.025. NoteMovedCaster divides by it.
  shadowTexel_ = 2 * half / static_cast<float>(shadowSize_);
  Matrix4x4 proj = Matrix4x4::Orthographic(c.x - half, c.x + half, c.y - half, c.y + half, c.z - 300, c.z + 300);
  return proj * lightView;
}

// Draws either the still or the moving casters into the bound framebuffer and returns how many
// passed the culling. The caller must have set lightViewProj_, the depth shader and the target.
int Renderer::DrawCasters(const Frame& f, const CameraView& cam, bool still) {
  Frustum frustum(lightViewProj_);
  order_.clear();
  for (uint32_t i = 0; i < f.meshes.size(); ++i) {
    const MeshItem& m = f.meshes[i];
    if (m.still != still || !CastsShadow(m, cam)) continue;
    if (!frustum.Visible(Translation(m.model), RadiusOf(m) * MaxScale(m.model))) continue;
    order_.push_back(i);
  }
  // One draw per primitive shape, and one per built mesh.
  auto same = [&](uint32_t a, uint32_t b) {
    return f.meshes[a].built == f.meshes[b].built && f.meshes[a].mesh == f.meshes[b].mesh;
  };
  // Brings equal shapes next to each other so each forms one run. Pointers are ordered with
  // std::less because a plain < between unrelated objects has no guaranteed order.
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    const MeshItem &ma = f.meshes[a], &mb = f.meshes[b];
    if (ma.built != mb.built) return std::less<>()(ma.built.get(), mb.built.get());
    return ma.mesh < mb.mesh;
  });
  instances_.resize(order_.size());
  // Fills only the model matrix; kDepthVs reads nothing else, and the other fields keep whatever
  // an earlier pass left in them.
  for (size_t k = 0; k < order_.size(); ++k) std::copy_n(f.meshes[order_[k]].model.m, 16, instances_[k].model);
  if (!still) {
    // The old rectangles are dropped here, after RenderShadowMap has used them to restore the map.
    // The new ones record what this frame is about to dirty.
    movedRects_.clear();
    for (uint32_t i : order_) NoteMovedCaster(f.meshes[i]);
  }
  UploadInstances();
  // The loop goes one past the end to draw the last run. Shapes A, A, B draw items 0 and 1 at k =
  // 2 and item 2 at k = 3; an empty list never enters, as k starts at 1.
  for (size_t first = 0, k = 1; k <= order_.size(); ++k) {
    if (k < order_.size() && same(order_[k], order_[first])) continue;
    DrawInstances(GpuOf(f.meshes[order_[first]]), first, k - first);
    first = k;
  }
  return static_cast<int>(order_.size());
}

void Renderer::NoteMovedCaster(const MeshItem& m) {
  // The caster's bounding sphere in the map, a texel of margin.
  const float size = static_cast<float>(shadowSize_);
  Vector3 ndc = lightViewProj_.MultiplyPoint(Translation(m.model));
  // The world radius in texels: 1 m at 0.025 m per texel is 40, plus 1 for margin.
  float r = RadiusOf(m) * MaxScale(m.model) / shadowTexel_ + 1;
  float x = (ndc.x * 0.5f + 0.5f) * size, y = (ndc.y * 0.5f + 0.5f) * size;
  auto texel = [&](float v) { return static_cast<int>(std::clamp(v, 0.0f, size)); };
  TexelRect add{texel(std::floor(x - r)), texel(std::floor(y - r)), texel(std::ceil(x + r)), texel(std::ceil(y + r))};
  // A rectangle wholly off the map is clamped to nothing, and there is nothing to restore for it.
  if (add.x1 <= add.x0 || add.y1 <= add.y0) return;
  // The parts of one car overlap: grown into the rectangle that costs the
  // fewest extra texels; a new one only when none is near, at most a few.
  constexpr size_t kMostRects = 8;
  auto joined = [](const TexelRect& a, const TexelRect& b) {
    return TexelRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  };
  TexelRect* best = nullptr;
  int64_t bestGrowth = 0;
  for (TexelRect& have : movedRects_) {
    // The texels a merge would copy beyond the two areas apart. Squares of 10 x 10 with one
    // shifted by 5 join to 150 - 200 = -50 and are merged; shifted by 20 they cost 300 - 200 = 100
    // and stay apart while there is room in the list.
    int64_t growth = joined(have, add).Area() - have.Area() - add.Area();
    if (!best || growth < bestGrowth) {
      best = &have;
      bestGrowth = growth;
    }
  }
  if (best && (bestGrowth <= 0 || movedRects_.size() >= kMostRects)) *best = joined(*best, add);
  else movedRects_.push_back(add);
}

// Sends the whole list at once, and the runs are then drawn by offset into it. It must therefore
// come after the list is complete and before the first DrawInstances.
void Renderer::UploadInstances() {
  if (instances_.empty()) return;
  UploadStream(instanceVbo_, instanceCapacity_, instances_.data(), instances_.size() * sizeof(Instance));
}

// Draws `count` instances starting at `first` of the list uploaded last, with the program and
// textures the caller has set. The mesh's vertex array stays bound.
void Renderer::DrawInstances(GpuMesh& mesh, size_t first, size_t count) {
  glBindVertexArray(mesh.Vao());
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Locations 3..12 hold the instance: model matrix, normal matrix, colour, uv transform, unlit.
  if (!mesh.instanced) {
    for (int loc = 3; loc <= 12; ++loc) {
      // Enabling and divisor are stored in the mesh's own vertex array, so once per mesh is
      // enough. Divisor 1 moves the attribute on per instance, not per vertex.
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
    mesh.instanced = true;
  }
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  auto at = [&](size_t field) { return reinterpret_cast<void*>(first * sizeof(Instance) + field); };
  // Without a base instance in GL 3.3 the attributes are pointed at this run's first instance.
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, model) + c * 4 * sizeof(float)));
  // A matrix attribute takes one location per column: 3 to 6 for the model matrix, 7 to 9 for the
  // normal matrix.
  for (int c = 0; c < 3; ++c)
    glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal) + c * 3 * sizeof(float)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, uv)));
  glVertexAttribPointer(12, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, unlit)));
  glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  ++stats_.drawCalls;
  // Widened before the multiplication, so a large mesh drawn many times does not overflow an int.
  stats_.triangles += static_cast<int64_t>(mesh.IndexCount() / 3) * static_cast<int64_t>(count);
}

// Brings the shadow map up to date for one camera. The still casters are redrawn into map 0 only
// when something they depend on has changed; moving ones are drawn over a copy in map 1.
// shadowSample_ ends up naming the map to read.
void Renderer::RenderShadowMap(const Frame& f, const CameraView& cam) {
  Vector4 box;
  lightViewProj_ = FitShadowBox(f, cam, box);
  uint64_t casters = 0;
  bool anyMoving = false;
  for (const MeshItem& m : f.meshes) {
    if (!CastsShadow(m, cam)) continue;
    if (m.still) casters += CasterPrint(m);
    else anyMoving = true;
  }
  Vector3 light = f.light.direction;
  // Box, light direction, still casters and layer mask together decide what map 0 holds, so a
  // difference in one of them makes it out of date.
  bool cached = cacheValid_ && cacheBox_ == box && cacheLight_ == light && cacheCasters_ == casters &&
                cacheMask_ == cam.cullingMask;

  const auto size = static_cast<GLsizei>(shadowSize_);
  glViewport(0, 0, size, size);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Both faces are drawn, so open shapes such as planes and quads cast a shadow whichever side the
  // light falls on.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the light, more on slopes; together with the bias in kMeshFs
  // this stops surfaces from shadowing themselves in stripes.
  glPolygonOffset(1.5f, 3.0f);
  depth_.Use();
  glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, lightViewProj_.m);
  if (!cached) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_[0]);
    glClear(GL_DEPTH_BUFFER_BIT);
    stats_.shadowCasters += DrawCasters(f, cam, true);
    stats_.shadowCacheRedrawn = true;
    cacheValid_ = true;
    cacheBox_ = box;
    cacheLight_ = light;
    cacheCasters_ = casters;
    cacheMask_ = cam.cullingMask;
    // Map 1 was copied from the old map 0, so restoring single rectangles would leave old shadows
    // elsewhere; the next copy must take the whole map.
    movedStale_ = true;
  }
  shadowSample_ = shadowTex_[0];
  if (anyMoving) {
    // Copying the whole map every frame costs the software renderer a 16 MB
    // pass; the moving casters of the last frame dirtied only their own texels.
    if (movedStale_) {
      movedRects_.assign(1, {0, 0, size, size});
      movedStale_ = false;
    }
    // Copies the clean depths from map 0 over the places where movers were drawn last time. A
    // frame without movers skips this block, and the rectangles wait until the next frame that has
    // some.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shadowFbo_[0]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_[1]);
    for (const TexelRect& r : movedRects_) {
      glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      stats_.shadowTexelsCopied += r.Area();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_[1]);
    // Has to follow the copy, because it rewrites movedRects_ with this frame's casters.
    int moving = DrawCasters(f, cam, false);
    stats_.shadowCasters += moving;
    // If the light's box held no mover, map 0 already says everything and stays the one sampled.
    if (moving > 0) shadowSample_ = shadowTex_[1];
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // DrawCamera draws into whatever is bound, so the scene target is put back. The viewport is
  // still that of the map; DrawCamera sets its own.
  glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_);
}

// Returns the framebuffer the 3D passes draw into, or 0 for the window itself when smoothing is
// off or the size is empty. The target is kept between frames and rebuilt when the size or the
// mode changes.
unsigned Renderer::BeginScene(int width, int height) {
  if (aa_ == AntiAliasing::Off || width <= 0 || height <= 0) return 0;
  if (sceneFbo_ && sceneWidth_ == width && sceneHeight_ == height && sceneMode_ == aa_) return sceneFbo_;
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) glDeleteTextures(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  if (sceneSamples_) glDeleteRenderbuffers(1, &sceneSamples_);
  // Cleared because each mode creates only some of the four; a leftover id would be deleted a
  // second time later, when GL may have given it to another object.
  sceneFbo_ = sceneColor_ = sceneDepth_ = sceneSamples_ = 0;
  glGenFramebuffers(1, &sceneFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glGenRenderbuffers(1, &sceneDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  // Multisampled colour goes to a renderbuffer, as it is only ever copied out; the edge filter has
  // to sample the scene, so its colour must be a texture.
  if (aa_ == AntiAliasing::Multisample) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Four samples, or fewer if the driver allows fewer. Colour and depth must have the same count
    // for the framebuffer to be complete.
    GLsizei samples = std::min<GLint>(4, most);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    glGenRenderbuffers(1, &sceneSamples_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneSamples_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneSamples_);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    glGenTextures(1, &sceneColor_);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
  }
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  sceneWidth_ = width;
  sceneHeight_ = height;
  // Notes the mode the target was built for. EndScene goes by this and not by aa_, so it matches
  // the attachments that exist.
  sceneMode_ = aa_;
  if (!complete) {
    // The driver refused the target: draw straight to the window, without anti-aliasing.
    aa_ = AntiAliasing::Off;
    return 0;
  }
  return sceneFbo_;
}

// Brings the finished scene to the window and leaves the window bound for the UI. When the scene
// was drawn straight to the window there is nothing to do.
void Renderer::EndScene() {
  if (sceneTarget_ == 0) return;
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width_, height_);
  if (sceneMode_ == AntiAliasing::Multisample) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Copying from a multisampled to a single-sampled framebuffer averages the samples; GL
    // requires both rectangles to have the same size for that.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The filter's triangle must replace each pixel of the window, so depth, blending and culling
    // must not hold any back.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    edge_.Use();
    glUniform2f(edgeTexel_, 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glEnable(GL_DEPTH_TEST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  sceneTarget_ = 0;
}

GpuMesh& Renderer::GpuOf(const MeshItem& m) {
  if (!m.built) return *meshes_[static_cast<int>(m.mesh)];
  // Uploaded once per mesh; a mesh freed and another built at its address is uploaded anew.
  BuiltEntry& e = built_[m.built.get()];
  // lock() gives null once the old mesh is gone, which differs from m.built even if the address
  // was reused. A mesh whose contents are edited in place still compares equal and is not sent
  // again.
  if (!e.gpu || e.mesh.lock() != m.built) {
    e.gpu = std::make_unique<GpuMesh>();
    e.gpu->Upload(FromBuilt(*m.built));
    e.mesh = m.built;
  }
  return *e.gpu;
}

// In object space; callers multiply by MaxScale before a frustum test.
float Renderer::RadiusOf(const MeshItem& m) const {
  return m.built ? m.built->radius : meshRadius_[static_cast<int>(m.mesh)];
}

// Draws one camera into its part of the target. Opaque things go first and fill the depth buffer,
// the sky then takes what is left, and see-through things blend over both.
void Renderer::DrawCamera(const Frame& f, const CameraView& cam, bool shadows) {
  // The viewport is given as fractions of the frame: at 1280 pixels, x = 0.5 and width 0.5 give
  // 640 and 640. One that rounds to no pixels draws nothing.
  int vx = static_cast<int>(std::lround(cam.viewport.x * static_cast<float>(f.width)));
  int vy = static_cast<int>(std::lround(cam.viewport.y * static_cast<float>(f.height)));
  int vw = static_cast<int>(std::lround(cam.viewport.width * static_cast<float>(f.width)));
  int vh = static_cast<int>(std::lround(cam.viewport.height * static_cast<float>(f.height)));
  if (vw <= 0 || vh <= 0) return;
  glViewport(vx, vy, vw, vh);
  // glClear ignores the viewport but obeys the scissor, so without this a split-screen camera
  // would wipe its neighbours. The depth mask must also be on for the depth to be cleared.
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  if (cam.clearColor) {
    Color bg = cam.background;
    // The background counts as an opaque pixel, so its luma goes into alpha for the edge filter,
    // with the same weights as Luma in kFogGlsl.
    glClearColor(bg.r, bg.g, bg.b, lumaInAlpha_ ? 0.299f * bg.r + 0.587f * bg.g + 0.114f * bg.b : 1.0f);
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
  meshFog_.Set(f, cam, lumaInAlpha_);
  glUniform1f(mu_.shadowOn, shadows ? 1.0f : 0.0f);
  // Shadows are full up to 80 percent of the shadow distance and fade out by its end: at 100 m,
  // from 80 to 100.
  glUniform2f(mu_.shadowFar, f.light.shadowDistance, f.light.shadowDistance * 0.8f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowSample_);
  // Back to unit 0, because the texture binds in the passes below go to the active unit.
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  // The sky is drawn at depth 1, the value the buffer is cleared to, so it passes only if equal
  // depths do.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  DrawMeshes(f, cam, viewProj, false);
  // A camera that keeps the colour beneath it gets no sky, which would cover what earlier cameras
  // drew.
  if (cam.sky && cam.clearColor) {
    sky_.Use();
    Matrix4x4 inv = viewProj.Inverse();
    glUniformMatrix4fv(skyInvViewProj_, 1, GL_FALSE, inv.m);
    skyFog_.Set(f, cam, lumaInAlpha_);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
    mesh_.Use();
  }
  // See-through things blend their colour and leave alpha (the luma behind them) alone.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  // See-through things are still tested against opaque depth but leave none of their own, so one
  // cannot cut out another that is drawn later behind it.
  glDepthMask(GL_FALSE);
  DrawLines(f, cam, viewProj);
  mesh_.Use();
  // DrawLines may have switched to the sprite shader, so the mesh shader is chosen again before
  // its uniform is set. For transparent meshes, alpha must be the blend weight and not the luma.
  glUniform1f(meshFog_.lumaAlpha, 0.0f);
  DrawMeshes(f, cam, viewProj, true);
  DrawParticles(f, cam, viewProj);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
}

// Called twice per camera, for the opaque and then the transparent items: cull, sort, upload all
// instances, draw runs. Depth and blend state are the caller's; only face culling is set here.
void Renderer::DrawMeshes(const Frame& f, const CameraView& cam, const Matrix4x4& viewProj, bool transparent) {
  Frustum frustum(viewProj);
  order_.clear();
  // Indexed by the item's place in the frame, as order_ holds such indices; slots of skipped items
  // are stale and never read.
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
    // Squared distance sorts the same as distance and saves the root.
    depthKey_[i] = (c - cam.position).SqrMagnitude();
  }
  // Transparent back to front for blending. Opaque in runs of one shape and
  // texture (one instanced draw each, however big the town), each run front
  // to back, so the depth test rejects hidden pixels before they are shaded
  // (software rasterisers gain most).
  auto same = [&](uint32_t a, uint32_t b) {
    const MeshItem &ma = f.meshes[a], &mb = f.meshes[b];
    return ma.built == mb.built && ma.mesh == mb.mesh && ma.texture == mb.texture;
  };
  if (transparent) {
    // Depth alone decides here, so only neighbours that happen to match share a draw; grouping by
    // shape would break the blending order.
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) { return depthKey_[a] > depthKey_[b]; });
  } else {
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
      const MeshItem &ma = f.meshes[a], &mb = f.meshes[b];
      // Big flat things (ground, roads) go last: they cover most of the screen.
      bool planeA = !ma.built && ma.mesh == Primitive::Plane, planeB = !mb.built && mb.mesh == Primitive::Plane;
      // True when b is the plane, which puts a first.
      if (planeA != planeB) return planeB;
      if (ma.built != mb.built) return std::less<>()(ma.built.get(), mb.built.get());
      if (ma.mesh != mb.mesh) return ma.mesh < mb.mesh;
      if (ma.texture != mb.texture) return ma.texture < mb.texture;
      return depthKey_[a] < depthKey_[b];
    });
  }
  instances_.resize(order_.size());
  for (size_t k = 0; k < order_.size(); ++k) {
    const MeshItem& m = f.meshes[order_[k]];
    Instance& in = instances_[k];
    std::copy_n(m.model.m, 16, in.model);
    NormalMatrix(m.model, in.normal);
    in.color[0] = m.color.r;
    in.color[1] = m.color.g;
    in.color[2] = m.color.b;
    in.color[3] = m.color.a;
    in.uv[0] = m.uvTransform.x;
    in.uv[1] = m.uvTransform.y;
    in.uv[2] = m.uvTransform.z;
    in.uv[3] = m.uvTransform.w;
    in.unlit = m.unlit ? 1.0f : 0.0f;
  }
  UploadInstances();
  // Matches neither 0 nor 1, so the first run sets the culling state whatever the pass before left
  // behind.
  int cull = -1;
  for (size_t first = 0, k = 1; k <= order_.size(); ++k) {
    if (k < order_.size() && same(order_[k], order_[first])) continue;
    const MeshItem& m = f.meshes[order_[first]];
    // Planes and quads are seen from both sides; closed shapes only from outside.
    int wantCull = !m.built && (m.mesh == Primitive::Plane || m.mesh == Primitive::Quad) ? 0 : 1;
    if (wantCull != cull) {
      if (wantCull) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
      cull = wantCull;
    }
    glBindTexture(GL_TEXTURE_2D, m.texture ? m.texture : white_);
    GpuMesh& mesh = GpuOf(m);
    DrawInstances(mesh, first, k - first);
    stats_.meshesDrawn += static_cast<int>(k - first);
    first = k;
  }
}

// Draws a range of the sprite vertices already uploaded; first and count are in vertices, not
// quads. The caller must have turned on blending.
void Renderer::DrawSprites(const Matrix4x4& viewProj, const CameraView& cam, unsigned texture, bool additive,
                           size_t first, size_t count) {
  if (count == 0) return;
  sprite_.Use();
  glUniformMatrix4fv(spriteViewProj_, 1, GL_FALSE, viewProj.m);
  spriteFog_.Set(*frame_, cam, false);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Adds the colour weighted by alpha without dimming what is behind. The usual blending comes
  // back after the draw because later runs expect it; both forms leave the target's alpha alone.
  if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  glBindVertexArray(spriteVao_);
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
  if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int64_t>(count / 3);
}

// Builds the ribbons of all visible lines in one vertex list and draws them in a single call; this
// works because they all use the white texture and the same blending.
void Renderer::DrawLines(const Frame& f, const CameraView& cam, const Matrix4x4& viewProj) {
  spriteVerts_.clear();
  for (const LineItem& line : f.lines) {
    if (!(line.layerBit & cam.cullingMask) || line.pointCount < 2) continue;
    // Skips a line whose points run past the end of the frame's list. The sum is made in size_t so
    // that two large 32-bit values do not wrap on a 64-bit build.
    if (static_cast<size_t>(line.firstPoint) + line.pointCount > f.linePoints.size()) continue;
    const Vector3* pts = &f.linePoints[line.firstPoint];
    // Four points make three segments, or four when looped; the modulo then joins the last point
    // to the first.
    uint32_t segments = line.loop ? line.pointCount : line.pointCount - 1;
    for (uint32_t s = 0; s < segments; ++s) {
      Vector3 a = pts[s], b = pts[(s + 1) % line.pointCount];
      // Width and colour run by segment number, not by length: segment 1 of 4 goes from 0.25 to
      // 0.5 however long it is.
      float ta = static_cast<float>(s) / static_cast<float>(segments);
      float tb = static_cast<float>(s + 1) / static_cast<float>(segments);
      Vector3 along = b - a;
      // A flat ribbon turned towards the camera.
      Vector3 side = Vector3::Cross(along, cam.position - (a + b) * 0.5f).Normalized();
      // A unit vector has a square length of 1, so less than half marks a segment without length
      // or one pointing straight at the eye, which has no sideways direction.
      if (side.SqrMagnitude() < 0.5f) continue;
      float wa = Mathf::LerpUnclamped(line.startWidth, line.endWidth, ta) * 0.5f;
      float wb = Mathf::LerpUnclamped(line.startWidth, line.endWidth, tb) * 0.5f;
      Color ca = Color::Lerp(line.startColor, line.endColor, ta), cb = Color::Lerp(line.startColor, line.endColor, tb);
      auto v = [&](Vector3 p, float u, float vv, Color c) {
        spriteVerts_.push_back({p.x, p.y, p.z, u, vv, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
      };
      Vector3 a0 = a - side * wa, a1 = a + side * wa, b0 = b - side * wb, b1 = b + side * wb;
      // Two triangles, a0 b0 b1 and a0 b1 a1. Their u starts again at 0 with each segment.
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

// Turns the visible particles into quads facing the camera, uploads them together and draws them
// in runs that share a texture and a blend mode.
void Renderer::DrawParticles(const Frame& f, const CameraView& cam, const Matrix4x4& viewProj) {
  order_.clear();
  depthKey_.resize(f.particles.size());
  for (uint32_t i = 0; i < f.particles.size(); ++i) {
    const ParticleItem& p = f.particles[i];
    if (!(p.layerBit & cam.cullingMask) || p.color.a <= 0 || p.size <= 0) continue;
    // Depth is measured along the view direction, so particles side by side on the screen sort
    // alike. One behind the near plane is kept while its size may still reach in: with near 0.3
    // and size 2, down to -1.7.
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
  // The first two rows of a view matrix are the camera's right and up in world space, so quads
  // built on them face the view plane.
  Vector3 right{cam.view.At(0, 0), cam.view.At(0, 1), cam.view.At(0, 2)};
  Vector3 up{cam.view.At(1, 0), cam.view.At(1, 1), cam.view.At(1, 2)};
  spriteVerts_.clear();
  for (uint32_t i : order_) {
    const ParticleItem& p = f.particles[i];
    float h = p.size * 0.5f;
    float rad = p.rotation * kDeg2Rad, c = std::cos(rad), s = std::sin(rad);
    // Turns the two half axes within that plane: at 90 degrees rx becomes up and ry becomes minus
    // right, both times half the size.
    Vector3 rx = (right * c + up * s) * h, ry = (up * c - right * s) * h;
    Vector3 q[4] = {p.position - rx - ry, p.position + rx - ry, p.position + rx + ry, p.position - rx + ry};
    // The lower corners get v = 1, because textures are stored top row first.
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    uint8_t r = Byte(p.color.r), g = Byte(p.color.g), b = Byte(p.color.b), a = Byte(p.color.a);
    for (int k : {0, 1, 2, 0, 2, 3}) spriteVerts_.push_back({q[k].x, q[k].y, q[k].z, uv[k][0], uv[k][1], r, g, b, a});
  }
  UploadStream(spriteVbo_, spriteCapacity_, spriteVerts_.data(), spriteVerts_.size() * sizeof(SpriteVertex));
  glDisable(GL_CULL_FACE);
  size_t runStart = 0;
  // A run ends where the texture or blend mode changes, or at the end of the list. With textures
  // A, A, B and six vertices to a particle, the draws are 0 with 12 and 12 with 6. Runs are not
  // merged across others, which would upset the depth order.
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

// Paints the batch over the finished picture, in command order and without a depth test, so later
// commands lie on top.
void Renderer::DrawUi(const Frame& f) {
  const UiBatch& ui = f.ui;
  if (ui.commands.empty()) return;
  glViewport(0, 0, f.width, f.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha adds up as coverage: half-transparent over opaque gives 0.5 + 1 * 0.5 = 1, so the window
  // stays opaque under the panels.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ui_.Use();
  glUniform2f(uiScreen_, static_cast<float>(f.width), static_cast<float>(f.height));
  // Comes before the uploads, since binding the index buffer changes the current vertex array and
  // would otherwise alter a mesh's.
  glBindVertexArray(uiVao_);
  UploadStream(uiVbo_, uiVertexCapacity_, ui.vertices.data(), ui.vertices.size() * sizeof(UiVertex));
  UploadStream(uiEbo_, uiIndexCapacity_, ui.indices.data(), ui.indices.size() * sizeof(uint32_t));
  for (const UiCommand& c : ui.commands) {
    if (c.indexCount == 0) continue;
    if (c.clip) {
      glEnable(GL_SCISSOR_TEST);
      // The origin rounds down and the size up, to whole pixels: x = 10.6 with width 20.3 becomes
      // 10 with 21. A negative size is an error in GL, so it is raised to 0, which hides the
      // command.
      glScissor(static_cast<GLint>(std::floor(c.clipRect.x)), static_cast<GLint>(std::floor(c.clipRect.y)),
                static_cast<GLsizei>(std::ceil(std::max(c.clipRect.width, 0.0f))),
                static_cast<GLsizei>(std::ceil(std::max(c.clipRect.height, 0.0f))));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, c.texture ? c.texture : white_);
    // With a bound index buffer the pointer argument is a byte offset, so the first index is
    // scaled by 4: index 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
    ++stats_.drawCalls;
  }
  // Left on, the scissor would also cut whatever is drawn to the window after this.
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace bl::gl

/*
 * Translates the engine's render frame into the flat lists of a gl::Frame and hands that to the GL
 * renderer. Render runs Convert and then Draw; Convert appends cameras, meshes, lines and
 * particles, then sends UI draws through AddUi, which passes text on to AddText. Cameras must be
 * converted before the UI, because world-space canvases may be projected with the last converted
 * camera. The frame is refilled by each Convert, while the stillness counts and texture alpha
 * results persist between frames, keyed by object address.
 */
#include "engine/render/gl/scene_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/textures.h"

namespace bl::gl {

namespace {

Primitive ToPrimitive(PrimitiveMesh m) {
  switch (m) {
    case PrimitiveMesh::Cube: return Primitive::Cube;
    case PrimitiveMesh::Sphere: return Primitive::Sphere;
    case PrimitiveMesh::Capsule: return Primitive::Capsule;
    case PrimitiveMesh::Cylinder: return Primitive::Cylinder;
    case PrimitiveMesh::Plane: return Primitive::Plane;
    case PrimitiveMesh::Quad: return Primitive::Quad;
  }
  // Reached only by a value outside the cases above. With no default label, compilers can warn
  // when an enumerator is added but not handled.
  return Primitive::Cube;
}

Vector2 Xy(Vector3 v) { return {v.x, v.y}; }

// Bilinear point of the quad (bl, br, tr, tl) at u, v in 0..1.
Vector2 QuadPoint(const Vector2 c[4], float u, float v) {
  // Corners run around the quad, so the top edge goes from c[3] to c[2]; taking it the other way
  // would twist the result.
  Vector2 bottom = c[0] + (c[1] - c[0]) * u;
  Vector2 top = c[3] + (c[2] - c[3]) * u;
  return bottom + (top - bottom) * v;
}

}  // namespace

void SceneRenderer::Render(const RenderFrame& f) {
  auto start = std::chrono::steady_clock::now();
  Convert(f);
  renderer_.Draw(frame_);
  lastSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

unsigned SceneRenderer::TextureOf(const Texture* t) {
  // Returns 0, which callers treat as untextured, for a null or empty texture or one with too few
  // bytes: 64 x 64 needs 16384. Widening before the multiplication keeps large sizes from
  // overflowing int.
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->rgba.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
    return 0;
  // A texture registered again under the same name gets new pixels.
  uint64_t version = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t->rgba.data())) ^
                     (static_cast<uint64_t>(t->width) << 48) ^ (static_cast<uint64_t>(t->height) << 32);
  return renderer_.Texture(t, version, t->width, t->height, t->rgba.data(), true);
}

bool SceneRenderer::HasAlpha(const Texture* t) {
  if (!t) return false;
  auto it = hasAlpha_.find(t);
  if (it != hasAlpha_.end()) return it->second;
  bool alpha = false;
  // Alpha is every fourth byte (3, 7, 11...), and the scan stops at the first one below 250.
  // Values of 250 to 255 count as opaque.
  for (size_t i = 3; i < t->rgba.size() && !alpha; i += 4) alpha = t->rgba[i] < 250;
  hasAlpha_.emplace(t, alpha);
  return alpha;
}

// Counts consecutive frames with an exactly equal matrix; moving or missing a frame resets the
// count. A renderer first seen at rest in frame 10 has count 0 and reaches 60 in frame 70. Call it
// once per renderer per Convert: on a second call seen already equals frameNo_, so the count would
// restart.
bool SceneRenderer::Still(const MeshRenderer* m, const Matrix4x4& model) {
  // A second of standing still: parked cars, props and the town, not a car at a light.
  constexpr int kStillFrames = 60;
  Stillness& s = stillness_[m];
  bool same = s.seen + 1 == frameNo_ && std::equal(std::begin(model.m), std::end(model.m), std::begin(s.model.m));
  s.frames = same ? s.frames + 1 : 0;
  s.model = model;
  s.seen = frameNo_;
  return s.frames >= kStillFrames;
}

void SceneRenderer::Convert(const RenderFrame& f) {
  // Must advance before Still runs, which compares against the previous frame. The purge below
  // also runs before this frame's meshes, so in frame 600 it keeps entries seen in 599 and drops
  // older ones.
  ++frameNo_;
  // Now and then forget renderers that are gone (their addresses may come back).
  if (frameNo_ % 600 == 0) std::erase_if(stillness_, [&](const auto& e) { return e.second.seen + 1 < frameNo_; });
  frame_.Clear();
  frame_.width = f.width;
  frame_.height = f.height;
  frame_.light = light;
  frame_.sky = sky;

  for (const Camera* c : f.cameras) {
    CameraView v;
    v.position = c->transform->Position();
    v.forward = c->transform->Rotation() * Vector3::Forward();
    v.view = c->View();
    v.projection = c->Projection();
    v.nearClip = c->NearClip();
    v.farClip = c->FarClip();
    v.background = c->background;
    v.clearColor = c->clearFlags == CameraClear::ColorAndDepth || c->clearFlags == CameraClear::Sky;
    v.sky = c->clearFlags == CameraClear::Sky;
    // Depth is cleared in every mode but Nothing, so a depth-only camera draws over the colours
    // already there.
    v.clearDepth = c->clearFlags != CameraClear::Nothing;
    Rect px = c->PixelRect();
    // At least 1, so a frame of zero size does not divide by zero. The viewport is stored as
    // fractions: {640, 0, 640, 720} in a 1280 x 720 frame becomes {0.5, 0, 0.5, 1}.
    float w = static_cast<float>(std::max(f.width, 1)), h = static_cast<float>(std::max(f.height, 1));
    v.viewport = px == Rect{0, 0, w, h} ? Rect{0, 0, 1, 1} : Rect{px.x / w, px.y / h, px.width / w, px.height / h};
    v.cullingMask = c->cullingMask;
    v.fog.end = std::min(fogEnd, v.farClip);
    // Start is held to half of end so the fog keeps a gradual ramp. With the default 80 and 420, a
    // far clip of 100 gives end 100 and start 50.
    v.fog.start = std::min(fogStart, v.fog.end * 0.5f);
    frame_.cameras.push_back(v);
  }

  for (const MeshRenderer* m : f.meshes) {
    MeshItem item;
    item.mesh = ToPrimitive(m->mesh);
    item.built = m->builtMesh;
    item.model = m->transform->LocalToWorld();
    item.color = m->GetMaterial().color;
    item.layerBit = LayerBit(m->gameObject->layer);
    item.texture = TextureOf(m->MainTexture());
    // The texture id is tested first, so a texture that TextureOf rejected is not scanned for
    // alpha.
    item.transparent = item.color.a < 0.999f || (item.texture && HasAlpha(m->MainTexture()));
    item.castShadows = m->castShadows;
    item.still = Still(m, item.model);
    frame_.meshes.push_back(item);
  }

  for (const LineRenderer* l : f.lines) {
    const std::vector<Vector3>& pts = l->Positions();
    if (pts.size() < 2) continue;
    LineItem item;
    // All lines share one point array, so the offset must be taken before this line's points are
    // appended. A line of 3 points followed by another gives offsets 0 and 3.
    item.firstPoint = static_cast<uint32_t>(frame_.linePoints.size());
    item.pointCount = static_cast<uint32_t>(pts.size());
    item.startWidth = item.endWidth = l->width;
    item.startColor = item.endColor = l->color;
    item.layerBit = LayerBit(l->gameObject->layer);
    if (l->worldSpace) {
      frame_.linePoints.insert(frame_.linePoints.end(), pts.begin(), pts.end());
    } else {
      Matrix4x4 m = l->transform->LocalToWorld();
      for (const Vector3& p : pts) frame_.linePoints.push_back(m.MultiplyPoint3x4(p));
    }
    frame_.lines.push_back(item);
  }

  for (const ParticleDraw& p : f.particles) {
    ParticleItem item;
    item.position = p.position;
    item.size = p.size;
    item.color = p.color;
    item.texture = TextureOf(p.texture);
    item.layerBit = p.layerBit;
    frame_.particles.push_back(item);
  }

  // World canvases are seen through the main camera when it draws (an
  // overlay camera, a weapon's, may look through another lens), else
  // through the camera that draws last.
  Matrix4x4 worldToScreen;
  // Stays null when there is no camera to look through; AddUi then drops world-space draws and
  // keeps screen-space ones.
  const Matrix4x4* toScreen = nullptr;
  const Camera* eye = Camera::Main();
  if (eye && std::find(f.cameras.begin(), f.cameras.end(), eye) != f.cameras.end()) {
    worldToScreen = eye->Projection() * eye->View();
    toScreen = &worldToScreen;
  } else if (!frame_.cameras.empty()) {
    const CameraView& cam = frame_.cameras.back();
    worldToScreen = cam.projection * cam.view;
    toScreen = &worldToScreen;
  }
  for (const UiDraw& d : f.ui) AddUi(d, toScreen);
  if (f.debug) AddDebug(*f.debug, f.cameras);
}

// Without any camera, line widths are measured from the origin and labels are skipped, since they
// need an eye to project them.
void SceneRenderer::AddDebug(const DebugItems& debug, const std::vector<Camera*>& cameras) {
  const Camera* eye = Camera::Main();
  if (!eye && !cameras.empty()) eye = cameras.back();
  Vector3 eyePos = eye ? eye->transform->Position() : Vector3{};
  for (const DebugLine& l : debug.lines) {
    LineItem item;
    item.firstPoint = static_cast<uint32_t>(frame_.linePoints.size());
    item.pointCount = 2;
    // About two pixels wide at any distance.
    float d = Vector3::Distance(eyePos, (l.from + l.to) * 0.5f);
    // Width grows with distance from the eye to the line's midpoint: 0.32 at 100 units. The floor
    // of 0.004 applies nearer than 1.25 units.
    item.startWidth = item.endWidth = std::max(0.004f, d * 0.0032f);
    item.startColor = item.endColor = l.color;
    item.layerBit = ~0u;  // every camera shows the debug view
    frame_.linePoints.push_back(l.from);
    frame_.linePoints.push_back(l.to);
    frame_.lines.push_back(item);
  }
  if (!eye) return;
  for (const DebugLabel& l : debug.labels) {
    Vector3 p = eye->WorldToScreenPoint(l.at);
    if (p.z <= 0) continue;  // behind the eye
    UiDraw d;
    d.kind = UiDraw::Kind::Text;
    constexpr float kW = 400, kH = 24;
    d.corners[0] = {p.x - kW / 2, p.y - kH / 2, 0};
    d.corners[1] = {p.x - kW / 2, p.y + kH / 2, 0};
    d.corners[2] = {p.x + kW / 2, p.y + kH / 2, 0};
    d.corners[3] = {p.x + kW / 2, p.y - kH / 2, 0};
    d.color = l.color;
    d.text = l.text;
    d.fontSize = 16;
    d.alignment = 4;  // centred both ways
    // Equal to the rectangle's pixel size, so AddText scales by 1 and the font stays at 16 pixels.
    d.size = {kW, kH};
    AddUi(d, nullptr);
  }
}

void SceneRenderer::AddUi(const UiDraw& d, const Matrix4x4* worldToScreen) {
  if (d.color.a <= 0) return;
  // Corners in the order bottom-left, bottom-right, top-right, top-left.
  static constexpr int kOrder[4] = {0, 3, 2, 1};
  Vector2 c[4];
  if (d.screenSpace) {
    for (int i = 0; i < 4; ++i) c[i] = Xy(d.corners[kOrder[i]]);
  } else {
    if (!worldToScreen) return;
    for (int i = 0; i < 4; ++i) {
      Vector3 p = d.corners[kOrder[i]];
      Vector4 clip = *worldToScreen * Vector4{p.x, p.y, p.z, 1};
      // One corner at or behind the eye drops the whole quad; nothing is clipped. This also keeps
      // the divisions below away from zero.
      if (clip.w <= 1e-4f) return;  // behind the camera
      // Maps -1..1 after the divide to pixels: x = 0.5 in a 1280 wide frame gives 0.75 * 1280 =
      // 960.
      c[i] = {(clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(frame_.width),
              (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(frame_.height)};
    }
  }
  if (d.kind == UiDraw::Kind::Text) {
    AddText(d, c);
    return;
  }
  unsigned tex = TextureOf(d.texture);
  const Rect full{0, 0, 1, 1};
  float a = Mathf::Clamp01(d.fillAmount);
  switch (d.fillMethod) {
    case 1: {  // horizontal, from the left
      if (a <= 0) return;
      const Vector2 q[4] = {c[0], QuadPoint(c, a, 0), QuadPoint(c, a, 1), c[3]};
      // Image v runs downwards, so the bottom corners take v = 1. Cutting u at the fill amount
      // along with the quad crops the image instead of squeezing it.
      const Vector2 uv[4] = {{0, 1}, {a, 1}, {a, 0}, {0, 0}};
      frame_.ui.AddQuad(q, uv, d.color, tex);
      break;
    }
    case 2: {  // vertical, from the bottom
      if (a <= 0) return;
      const Vector2 q[4] = {c[0], c[1], QuadPoint(c, 1, a), QuadPoint(c, 0, a)};
      // A fill of 0.25 shows v from 1 up to 0.75, the lowest quarter of the image.
      const Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 1 - a}, {0, 1 - a}};
      frame_.ui.AddQuad(q, uv, d.color, tex);
      break;
    }
    case 3:  // radial, from 12 o'clock, clockwise
      frame_.ui.AddRadial(c, full, d.color, tex, a, 0, true);
      break;
    // Any other fill method draws the whole quad and ignores the fill amount.
    default: {
      const Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
      frame_.ui.AddQuad(c, uv, d.color, tex);
      break;
    }
  }
}

void SceneRenderer::AddText(const UiDraw& d, const Vector2 c[4]) {
  if (d.text.empty() || d.fontSize <= 0) return;
  // Edge lengths rather than coordinate differences, so a rotated rectangle still gets its true
  // width and height.
  float w = Vector2::Distance(c[0], c[1]), h = Vector2::Distance(c[0], c[3]);
  if (w < 1 || h < 1) return;
  // The font size is in the rectangle's units; the screen may show them larger or smaller.
  float pixelsPerUnit = d.size.x > 0 ? w / d.size.x : 1.0f;
  TextStyle style;
  // A rectangle 200 units wide shown across 400 pixels doubles a font size of 16 to 32.
  style.size = d.fontSize * pixelsPerUnit;
  style.color = d.color;
  style.shrinkToFit = true;
  // Alignment is a 3 x 3 grid index: 5 gives column 2 and row 1. The casts below rely on both
  // enums numbering their values in that order.
  int align = std::clamp(d.alignment, 0, 8);
  style.alignX = static_cast<TextAlignX>(align % 3);
  style.alignY = static_cast<TextAlignY>(align / 3);
  // Requires level and vertical edges within 0.01 pixel, and no mirroring or upside-down flip;
  // anything else takes the general path below.
  bool upright = std::fabs(c[0].y - c[1].y) < 0.01f && std::fabs(c[0].x - c[3].x) < 0.01f && c[1].x > c[0].x &&
                 c[3].y > c[0].y;
  if (upright) {
    // Straight on the screen: lay out in pixels, so glyphs land on whole pixels.
    LayoutText(font_, d.text, {c[0].x, c[0].y, w, h}, style, glyphs_);
    for (const GlyphQuad& g : glyphs_) frame_.ui.AddQuad(g.screen, g.uv, d.color, renderer_.FontTexture(*g.atlas));
    return;
  }
  LayoutText(font_, d.text, {0, 0, w, h}, style, glyphs_);
  for (const GlyphQuad& g : glyphs_) {
    // Glyphs were laid out in a flat w x h box; as fractions of it they can be placed on the
    // tilted quad. In a box 200 wide, a glyph at 50 with width 10 spans 0.25 to 0.3.
    float u0 = g.screen.x / w, u1 = (g.screen.x + g.screen.width) / w;
    float v0 = g.screen.y / h, v1 = (g.screen.y + g.screen.height) / h;
    const Vector2 q[4] = {QuadPoint(c, u0, v0), QuadPoint(c, u1, v0), QuadPoint(c, u1, v1), QuadPoint(c, u0, v1)};
    const Vector2 uv[4] = {{g.uv.x, g.uv.y + g.uv.height},
                           {g.uv.x + g.uv.width, g.uv.y + g.uv.height},
                           {g.uv.x + g.uv.width, g.uv.y},
                           {g.uv.x, g.uv.y}};
    frame_.ui.AddQuad(q, uv, d.color, renderer_.FontTexture(*g.atlas));
  }
}

}  // namespace bl::gl

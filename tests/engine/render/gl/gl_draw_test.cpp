// Draws a small scene through the real GL renderer and checks the pixels.
// Needs a display; ctest runs it under xvfb-run (GlDrawUnderXvfb).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/gl/gl.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/scene_renderer.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_object.h"
#include "tests/support/ui_fixture.h"

namespace {

using namespace bl;

struct Rgb {
  int r, g, b;
  int Luma() const { return (r * 3 + g * 6 + b) / 10; }
};

// A 640 x 360 window with a renderer, and the pixels read back from it.
struct GlWindow {
  gl::Window window;
  gl::Renderer renderer;
  std::vector<uint8_t> pixels;

  // Empty when ready, else why the test cannot run here.
  std::string Open() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return "no display; ctest runs this under xvfb-run";
    gl::WindowSettings ws;
    ws.width = 640;
    ws.height = 360;
    ws.vsync = false;
    std::string error;
    if (!window.Open(ws, error)) return error;
    if (!renderer.Init(error)) ADD_FAILURE() << error;
    return "";
  }
  void Read() { gl::ReadPixels(window.Width(), window.Height(), pixels); }
  Rgb At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(window.Width()) + static_cast<size_t>(x)) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  void Save(const std::string& name) const {
    std::string error;
    gl::WritePng(std::string(BL_BINARY_DIR) + "/" + name, window.Width(), window.Height(), pixels, error);
  }
};

class GlDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why = gl.Open();
    if (!why.empty()) GTEST_SKIP() << why;
    frame.width = gl.window.Width();
    frame.height = gl.window.Height();
  }

  gl::CameraView Camera(Vector3 eye, Vector3 target) const {
    gl::CameraView c;
    c.position = eye;
    c.forward = (target - eye).Normalized();
    c.view = Matrix4x4::LookAt(eye, target, Vector3::Up());
    c.projection = Matrix4x4::Perspective(60, static_cast<float>(frame.width) / static_cast<float>(frame.height), 0.3f, 200);
    c.background = Color::Hex(0x203040);
    return c;
  }

  // Draws and reads back; pixels bottom row first.
  void Draw() {
    gl.renderer.Draw(frame);
    gl.Read();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  Rgb At(int x, int y) const { return gl.At(x, y); }
  Rgb AtWorld(const gl::CameraView& c, Vector3 p) const {
    Vector3 ndc = (c.projection * c.view).MultiplyPoint(p);
    int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(frame.width));
    int y = static_cast<int>((ndc.y * 0.5f + 0.5f) * static_cast<float>(frame.height));
    return At(std::clamp(x, 0, frame.width - 1), std::clamp(y, 0, frame.height - 1));
  }
  GlWindow gl;
  gl::Frame frame;
};

TEST_F(GlDrawTest, LitShadowedSceneWithUiOnTop) {
  gl::CameraView cam = Camera({0, 5, -9}, {0, 0.5f, 0});
  frame.cameras.push_back(cam);
  gl::MeshItem ground;
  ground.mesh = gl::Primitive::Plane;
  ground.model = Matrix4x4::TRS({}, Quaternion::Identity(), {3, 1, 3});
  ground.color = Color(0.6f, 0.6f, 0.6f);
  frame.meshes.push_back(ground);
  gl::MeshItem cube;
  cube.model = Matrix4x4::TRS({0, 1, 0}, Quaternion::Euler(0, 30, 0), {2, 2, 2});
  cube.color = Color(0.9f, 0.1f, 0.1f);
  frame.meshes.push_back(cube);
  gl::MeshItem glass;
  glass.mesh = gl::Primitive::Sphere;
  glass.model = Matrix4x4::TRS({-3, 1, -2}, Quaternion::Identity(), {2, 2, 2});
  glass.color = Color(0.2f, 0.4f, 1.0f, 0.5f);
  glass.transparent = true;
  frame.meshes.push_back(glass);
  frame.linePoints = {{2, 0.1f, -3}, {4, 0.1f, -1}, {4, 2, -1}};
  gl::LineItem line;
  line.pointCount = 3;
  line.startColor = line.endColor = Color::Yellow();
  frame.lines.push_back(line);
  for (int i = 0; i < 20; ++i) {
    gl::ParticleItem p;
    p.position = {3.0f + static_cast<float>(i % 5) * 0.3f, 1.5f + static_cast<float>(i / 5) * 0.3f, 2};
    p.size = 0.5f;
    p.color = Color(1, 0.6f, 0.2f, 0.8f);
    frame.particles.push_back(p);
  }
  gl::Font font;
  std::string error;
  if (!font.Load(gl::Font::kDefaultPath, error)) font.UseFallback();
  gl::TextStyle style;
  style.size = 40;
  style.alignX = gl::TextAlignX::Center;
  std::vector<gl::GlyphQuad> quads;
  Rect textBox{0, static_cast<float>(frame.height) - 60, static_cast<float>(frame.width), 60};
  gl::LayoutText(font, "Bluelight", textBox, style, quads);
  ASSERT_FALSE(quads.empty());
  for (const auto& q : quads) frame.ui.AddQuad(q.screen, q.uv, Color::White(), gl.renderer.FontTexture(*q.atlas));
  frame.ui.AddQuad(Rect{10, 10, 60, 40}, {0, 0, 1, 1}, Color::Green(), 0);
  frame.ui.AddRadial({100, 10, 40, 40}, {0, 0, 1, 1}, Color(1, 0, 1), 0, 0.25f, 0, true);
  Draw();
  gl.Save("gl_draw_test.png");

  Rgb sky = At(2, frame.height / 2 + 100);
  EXPECT_NEAR(sky.r, 0x20, 2);
  EXPECT_NEAR(sky.b, 0x40, 2);
  Rgb red = AtWorld(cam, {0, 1.2f, -1.0f});
  EXPECT_GT(red.r, red.g + 60) << red.r << "," << red.g << "," << red.b;
  Rgb ui = At(40, 30);
  EXPECT_EQ(ui.g, 255);
  EXPECT_EQ(ui.r, 0);
  // The radial quarter covers the top-right of its square only.
  EXPECT_EQ(At(130, 40).g, 0);
  EXPECT_GT(At(110, 40).g, 100);
  EXPECT_GT(At(130, 20).g, 100);
  // The shadow falls where the light goes; the ground beside the cube is lit.
  Vector3 dir = frame.light.direction;
  Vector3 along = Vector3(dir.x, 0, dir.z).Normalized();
  Rgb shadow = AtWorld(cam, Vector3{0, 0, 0} + along * 2.2f);
  Rgb lit = AtWorld(cam, Vector3{0, 0, 0} - Vector3::Cross(along, Vector3::Up()) * 3.5f);
  EXPECT_LT(shadow.Luma() + 30, lit.Luma()) << "shadow " << shadow.Luma() << " lit " << lit.Luma();
  // Text: some bright pixels in the title band, but not a filled block.
  int bright = 0, total = 0;
  for (int y = frame.height - 55; y < frame.height - 5; ++y)
    for (int x = frame.width / 2 - 120; x < frame.width / 2 + 120; ++x, ++total) bright += At(x, y).Luma() > 200;
  EXPECT_GT(bright, total / 20);
  EXPECT_LT(bright, total / 2);
  EXPECT_GT(gl.renderer.Stats().meshesDrawn, 2);
}

TEST_F(GlDrawTest, CamerasDrawInOrderAndCullByLayer) {
  gl::CameraView back = Camera({0, 0, -5}, {0, 0, 0});
  gl::CameraView overlay = back;
  overlay.clearColor = false;
  overlay.cullingMask = 2;
  back.cullingMask = 1;
  frame.cameras = {back, overlay};
  gl::MeshItem far;  // layer 1, behind the near one
  far.model = Matrix4x4::TRS({0, 0, 5}, Quaternion::Identity(), {3, 3, 3});
  far.color = Color::Red();
  far.unlit = true;
  gl::MeshItem near = far;  // layer 2: the overlay camera clears depth, so it shows
  near.model = Matrix4x4::TRS({0, 0, 10}, Quaternion::Identity(), {1, 1, 1});
  near.color = Color::Blue();
  near.layerBit = 2;
  frame.meshes = {far, near};
  Draw();
  Rgb centre = At(frame.width / 2, frame.height / 2);
  EXPECT_GT(centre.b, 200);
  EXPECT_LT(centre.r, 50);
  // Off the small blue cube, the big red one.
  Rgb side = AtWorld(back, {1.2f, 0, 3.5f});
  EXPECT_GT(side.r, 200);
  // A steady frame draws the same again.
  Draw();
  EXPECT_GT(At(frame.width / 2, frame.height / 2).b, 200);
}

// A cube on grey ground, seen from above and behind; the light is the default.
struct ShadowScene {
  gl::MeshItem ground, cube;
  ShadowScene() {
    ground.mesh = gl::Primitive::Plane;
    ground.model = Matrix4x4::TRS({}, Quaternion::Identity(), {3, 1, 3});
    ground.color = Color(0.6f, 0.6f, 0.6f);
    ground.still = true;
    cube.model = Matrix4x4::TRS({0, 1, 0}, Quaternion::Identity(), {2, 2, 2});
    cube.color = Color(0.9f, 0.1f, 0.1f);
    cube.still = true;
  }
  // On the ground, `metres` from the cube's centre the way the light goes.
  static Vector3 Behind(const gl::Frame& f, Vector3 from, float metres) {
    Vector3 d = f.light.direction;
    return from + Vector3(d.x, 0, d.z).Normalized() * metres;
  }
};

TEST_F(GlDrawTest, ShadowBorderIsFilteredIntoASoftEdge) {
  // From the shadow's side, looking back at the cube.
  gl::CameraView cam = Camera(ShadowScene::Behind(frame, {0, 5, 0}, 6), ShadowScene::Behind(frame, {0, 0, 0}, 2));
  frame.cameras.push_back(cam);
  ShadowScene s;
  frame.meshes = {s.ground, s.cube};
  gl.renderer.SetAntiAliasing(gl::AntiAliasing::Off);  // the shadow's own softness, not the edge filter's
  Draw();
  gl.Save("gl_soft_shadow_test.png");
  // From inside the shadow, out across its far border into the light: the
  // lumas fall from lit to shadowed through in-between pixels, no step.
  std::vector<int> luma;
  int lastX = -1, lastY = -1;
  for (int i = 0; i <= 250; ++i) {
    Vector3 p = ShadowScene::Behind(frame, {0, 0, 0}, 1.3f + static_cast<float>(i) * 0.01f);
    Vector3 ndc = (cam.projection * cam.view).MultiplyPoint(p);
    int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(frame.width));
    int y = static_cast<int>((ndc.y * 0.5f + 0.5f) * static_cast<float>(frame.height));
    if ((x == lastX && y == lastY) || x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
    lastX = x;
    lastY = y;
    luma.push_back(At(x, y).Luma());
  }
  ASSERT_GT(luma.size(), 40u);
  int dark = luma.front(), lit = luma.back();
  ASSERT_GT(lit, dark + 40) << "a shadow next to the cube, light beyond it";
  int between = 0;
  // With a few lumas of slack, so where the ramp falls against the pixels does not decide it.
  for (int l : luma) between += l > dark + 4 && l < lit - 4;
  EXPECT_GE(between, 3) << "in-between pixels along the border";
  EXPECT_LT(between, static_cast<int>(luma.size()) / 2) << "still a shadow with an edge, not a smear";
  EXPECT_GT(gl.renderer.ShadowTexel(), 0.0f);
  EXPECT_LT(gl.renderer.ShadowTexel(), 0.12f) << "the map fitted to the view, not to the whole town";
}

TEST_F(GlDrawTest, StillCastersComeFromTheCachedShadowMapUntilOneMoves) {
  // From the shadow's side, looking back at the cube.
  gl::CameraView cam = Camera(ShadowScene::Behind(frame, {0, 5, 0}, 6), ShadowScene::Behind(frame, {0, 0, 0}, 2));
  frame.cameras.push_back(cam);
  ShadowScene s;
  frame.meshes = {s.ground, s.cube};
  Vector3 inShadow = ShadowScene::Behind(frame, {0, 0, 0}, 1.6f);
  Draw();
  EXPECT_TRUE(gl.renderer.Stats().shadowCacheRedrawn);
  int lit = AtWorld(cam, {-4, 0, -2}).Luma();
  Draw();
  EXPECT_FALSE(gl.renderer.Stats().shadowCacheRedrawn);
  EXPECT_EQ(gl.renderer.Stats().shadowCasters, 0);
  EXPECT_LT(AtWorld(cam, inShadow).Luma() + 30, lit) << "the cached shadow";

  // A still cube put somewhere else: the cache is drawn again, the old shadow goes.
  frame.meshes[1].model = Matrix4x4::TRS({-4, 1, 4}, Quaternion::Identity(), {2, 2, 2});
  Draw();
  EXPECT_TRUE(gl.renderer.Stats().shadowCacheRedrawn);
  EXPECT_NEAR(AtWorld(cam, inShadow).Luma(), lit, 12);
  EXPECT_LT(AtWorld(cam, ShadowScene::Behind(frame, {-4, 0, 4}, 1.6f)).Luma() + 30, lit);

  // A moving cube is drawn every frame over the cached still ones.
  gl::MeshItem car = s.cube;
  car.still = false;
  frame.meshes.push_back(car);
  Draw();
  Draw();
  EXPECT_FALSE(gl.renderer.Stats().shadowCacheRedrawn);
  EXPECT_EQ(gl.renderer.Stats().shadowCasters, 1);
  EXPECT_LT(AtWorld(cam, inShadow).Luma() + 30, lit) << "the moving cube's shadow";
  EXPECT_LT(AtWorld(cam, ShadowScene::Behind(frame, {-4, 0, 4}, 1.6f)).Luma() + 30, lit) << "and the still one's";
  const int64_t wholeMap = static_cast<int64_t>(gl.renderer.ShadowSize()) * gl.renderer.ShadowSize();
  EXPECT_GT(gl.renderer.Stats().shadowTexelsCopied, 0);
  EXPECT_LT(gl.renderer.Stats().shadowTexelsCopied, wholeMap / 4) << "only the moving cube's part of the cache copied";

  // It drives off: its old shadow goes from the map, the still cube's stays.
  Vector3 away{2.2f, 1, 1.25f};
  frame.meshes[2].model = Matrix4x4::TRS(away, Quaternion::Identity(), {2, 2, 2});
  Draw();
  EXPECT_NEAR(AtWorld(cam, inShadow).Luma(), lit, 12) << "no shadow left where the moving cube was";
  EXPECT_LT(AtWorld(cam, ShadowScene::Behind(frame, {-4, 0, 4}, 1.6f)).Luma() + 30, lit);
  EXPECT_LT(AtWorld(cam, ShadowScene::Behind(frame, {away.x, 0, away.z}, 1.6f)).Luma() + 30, lit) << "it casts where it is";
}

// A white unlit square turned 20 degrees on black: along its slanted edges
// an anti-aliased frame has in-between greys; without, only the two colours.
TEST_F(GlDrawTest, AntiAliasingSoftensPolygonEdges) {
  struct Case {
    gl::AntiAliasing mode;
    bool soft;
  } cases[] = {{gl::AntiAliasing::Off, false}, {gl::AntiAliasing::EdgeFilter, true}, {gl::AntiAliasing::Multisample, true}};
  EXPECT_NE(gl.renderer.GetAntiAliasing(), gl::AntiAliasing::Off) << "on by default";
  gl::CameraView cam = Camera({0, 0, -6}, {0, 0, 0});
  cam.background = Color::Black();
  cam.fog.enabled = false;
  frame.cameras = {cam};
  gl::MeshItem square;
  square.mesh = gl::Primitive::Quad;
  square.model = Matrix4x4::TRS({}, Quaternion::Euler(0, 0, 20), {3, 3, 1});
  square.unlit = true;
  frame.meshes = {square};
  frame.light.shadows = false;
  for (const Case& c : cases) {
    gl.renderer.SetAntiAliasing(c.mode);
    Draw();
    int between = 0;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        int l = At(x, y).Luma();
        between += l > 30 && l < 225;
      }
    if (c.soft) {
      gl.Save("gl_aa_test.png");
      EXPECT_GT(between, 300) << static_cast<int>(c.mode) << ": grey steps along about 700 pixels of edge";
    } else {
      EXPECT_LT(between, 20) << "off: hard edges";
    }
    EXPECT_EQ(At(frame.width / 2, frame.height / 2).Luma(), 255) << "the square's inside stays white";
    EXPECT_EQ(At(4, 4).Luma(), 0) << "the background stays black";
  }
  // A menu's bare background under its panels: no offscreen target, no filter pass.
  gl.renderer.SetAntiAliasing(gl::AntiAliasing::EdgeFilter);
  frame.meshes.clear();
  frame.ui.AddQuad(Rect{10, 10, 60, 40}, {0, 0, 1, 1}, Color::Green(), 0);
  Draw();
  EXPECT_EQ(gl.renderer.Stats().drawCalls, 1) << "the panel only";
  EXPECT_EQ(At(40, 30).g, 255);
  EXPECT_EQ(At(frame.width / 2, frame.height / 2).Luma(), 0);
}

// A camera that clears to the sky: deeper blue overhead than at the horizon,
// the sun where the light comes from, and a far cube fogged into the horizon.
TEST_F(GlDrawTest, SkyHasAGradientASunAndFarThingsFadeIntoIt) {
  Vector3 toSun = -frame.light.direction.Normalized();
  Vector3 level = Vector3(toSun.x, 0, toSun.z).Normalized();
  gl::CameraView cam = Camera({0, 1, 0}, Vector3{0, 1, 0} + level * 10 + Vector3{0, 4, 0});
  cam.sky = true;
  cam.fog = {true, 20, 120};
  frame.cameras = {cam};
  gl::MeshItem far;  // beyond the fog's end, low on the horizon
  far.model = Matrix4x4::TRS(Vector3{0, 1, 0} + level * 150 + Vector3{0, 10, 0}, Quaternion::Identity(), {30, 30, 30});
  far.color = Color::Red();
  frame.meshes = {far};
  frame.light.shadows = false;
  gl.renderer.SetAntiAliasing(gl::AntiAliasing::Off);
  Draw();
  gl.Save("gl_sky_test.png");
  Rgb sun = AtWorld(cam, Vector3{0, 1, 0} + toSun * 100);
  Rgb top = At(frame.width / 2 - 200, frame.height - 2);
  Rgb horizon = AtWorld(cam, Vector3{0, 1, 0} + (level + Vector3::Cross(level, Vector3::Up())).Normalized() * 100);
  EXPECT_GT(sun.Luma(), 240) << "the sun's disc";
  EXPECT_GT(horizon.Luma(), top.Luma() + 20) << "pale at the horizon, deeper overhead";
  EXPECT_GT(top.b, top.r + 40);
  Rgb fogged = AtWorld(cam, Vector3{0, 1, 0} + level * 150 + Vector3{0, 10, 0});
  gl::SkySettings sky;
  EXPECT_NEAR(fogged.r, static_cast<int>(sky.horizon.r * 255), 40) << "not red: the fog's colour is the sky's";
  EXPECT_NEAR(fogged.b, static_cast<int>(sky.horizon.b * 255), 40);
}

// A street of 200 props of one shape: one instanced draw for all of them,
// each still in its own colour and place.
TEST_F(GlDrawTest, ManyPropsOfOneShapeTakeOneDrawEachInItsOwnColour) {
  gl::CameraView cam = Camera({0, 0, -30}, {0, 0, 0});
  cam.fog.enabled = false;
  frame.cameras = {cam};
  frame.light.shadows = false;
  for (int i = 0; i < 200; ++i) {
    gl::MeshItem prop;
    prop.model = Matrix4x4::TRS({static_cast<float>(i % 20) * 2 - 19, static_cast<float>(i / 20) * 2 - 9, 0},
                                Quaternion::Identity(), {1.5f, 1.5f, 1.5f});
    prop.color = i % 2 ? Color::Blue() : Color::Red();
    prop.unlit = true;
    frame.meshes.push_back(prop);
  }
  gl.renderer.SetAntiAliasing(gl::AntiAliasing::Off);
  Draw();
  EXPECT_EQ(gl.renderer.Stats().meshesDrawn, 200);
  EXPECT_EQ(gl.renderer.Stats().drawCalls, 1);
  for (int i : {0, 1, 42, 199}) {
    const Matrix4x4& m = frame.meshes[static_cast<size_t>(i)].model;
    Rgb p = AtWorld(cam, {m.At(0, 3), m.At(1, 3), m.At(2, 3)});
    if (i % 2) EXPECT_GT(p.b, 200) << i;
    else EXPECT_GT(p.r, 200) << i;
  }
}

}  // namespace

// The engine's own scene objects through SceneRenderer: a camera, meshes and
// a screen canvas scaled from its reference resolution to a smaller window.
namespace {

class GlDrawSceneTest : public bltest::UiTest {
 protected:
  void SetUp() override {
    std::string why = gl.Open();
    if (!why.empty()) GTEST_SKIP() << why;
    std::string error;
    if (!font.Load(bl::gl::Font::kDefaultPath, error)) font.UseFallback();
    bltest::UiTest::SetUp();
    rt->GetModule<bl::RenderSystem>()->SetRenderer(&scene);
    bl::Screen::SetSize(gl.window.Width(), gl.window.Height());
  }
  Rgb At(int x, int y) const { return gl.At(x, y); }

  GlWindow gl;
  bl::gl::Font font;
  bl::gl::SceneRenderer scene{gl.renderer, font};
};

TEST_F(GlDrawSceneTest, CameraMeshesAndScaledCanvas) {
  using namespace bl;
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform.SetPositionAndRotation({0, 4, -8}, Quaternion::LookRotation(Vector3{0, -4, 8}));
  camObj->AddComponent<Camera>()->background = Color::Hex(0x102030);
  GameObject* cube = GameObject::Create("Cube");
  cube->transform.SetPosition({0, 0, 0});
  cube->AddComponent<MeshRenderer>()->SetMaterial({"red", Color(0.9f, 0.1f, 0.1f), ""});
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->AddComponent<MeshRenderer>()->SetMaterial({"blue", Color::Blue(), ""});
  hidden->transform.SetPosition({0, 0, -2});  // in front of the red cube, but inactive
  hidden->SetActive(false);

  Canvas* canvas = MakeCanvas();
  canvas->scaleWithScreen = true;
  canvas->referenceResolution = {1280, 720};
  canvas->Refresh();
  Image* badge = MakeImage(canvas->gameObject, "Badge", 40, 40, 200, 100);  // reference pixels
  badge->color = Color::Green();
  Image* bar = MakeImage(canvas->gameObject, "Bar", 400, 40, 400, 60);
  bar->color = Color::White();
  bar->fill = Image::Fill::Horizontal;
  bar->SetFillAmount(0.25f);
  Text* title = MakeRect(canvas->gameObject, "Title", 0, 600, 1280, 100)->AddComponent<Text>();
  title->text = "Bluelight";
  title->fontSize = 80;
  title->alignment = Text::Align::Center;

  Step(2);
  gl.Read();
  gl.Save("gl_draw_scene_test.png");

  // Half the reference size: the badge covers (20..120, 20..70) in window pixels.
  Rgb badgePixel = At(70, 45);
  EXPECT_EQ(badgePixel.g, 255);
  EXPECT_EQ(badgePixel.r, 0);
  EXPECT_NE(At(130, 45).g, 255);
  // A quarter of the bar (200..400 wide in the window) is filled.
  EXPECT_EQ(At(220, 35).r, 255);
  EXPECT_NE(At(270, 35).r, 255);
  Rgb centre = At(gl.window.Width() / 2, gl.window.Height() / 2);
  EXPECT_GT(centre.r, centre.b + 60) << "the red cube, not the inactive blue one";
  int bright = 0;
  for (int y = 300; y < 350; ++y)
    for (int x = 220; x < 420; ++x) bright += At(x, y).r > 200 && At(x, y).b > 200;
  EXPECT_GT(bright, 300) << "the title text";
  EXPECT_EQ(scene.LastFrame().meshes.size(), 1u);
}

// A cube over the ground: its shadow falls behind it, until its renderer is
// told to cast none (road paint and trim are set so).
TEST_F(GlDrawSceneTest, MeshThatCastsNoShadowLeavesTheGroundLit) {
  using namespace bl;
  Vector3 d = scene.light.direction;
  Vector3 along = Vector3(d.x, 0, d.z).Normalized();
  GameObject* eye = GameObject::Create("Main Camera");
  eye->tag = "MainCamera";
  Vector3 from = along * 6 + Vector3{0, 5, 0};
  eye->transform.SetPositionAndRotation(from, Quaternion::LookRotation(along * 2 - from));
  Camera* cam = eye->AddComponent<Camera>();
  MeshObject(nullptr, "Ground", PrimitiveMesh::Plane, {}, {3, 1, 3}, Color(0.6f, 0.6f, 0.6f));
  GameObject* cube = MeshObject(nullptr, "Cube", PrimitiveMesh::Cube, {0, 1, 0}, {2, 2, 2}, Color(0.9f, 0.1f, 0.1f));
  auto luma = [&](Vector3 p) {
    Vector3 s = cam->WorldToScreenPoint(p);
    return At(static_cast<int>(s.x), static_cast<int>(s.y)).Luma();
  };
  Vector3 inShadow = along * 1.6f, aside = Vector3::Cross(along, Vector3::Up()) * 3.5f;
  Step(1);
  gl.Read();
  ASSERT_LT(luma(inShadow) + 30, luma(aside)) << "a shadow behind the cube";

  cube->GetComponent<MeshRenderer>()->castShadows = false;
  Step(1);
  gl.Read();
  EXPECT_NEAR(luma(inShadow), luma(aside), 12) << "no shadow: the ground is lit behind the cube";
  EXPECT_EQ(gl.renderer.Stats().shadowCasters, 1) << "only the ground went into the shadow map";
}

}  // namespace

// A weapon held against a wall: the world camera cannot see it (it is inside
// the wall and on a layer it leaves out), the weapon camera clears only depth
// and draws it over the wall; a corner camera draws its own view in its rect.
namespace {

TEST_F(GlDrawSceneTest, DepthOnlyWeaponCameraDrawsOverTheWorldCamera) {
  using namespace bl;
  constexpr int kWeaponLayer = 9;
  GameObject* eye = GameObject::Create("Main Camera");
  eye->tag = "MainCamera";
  Camera* world = eye->AddComponent<Camera>();
  world->background = Color::Hex(0x102030);
  world->cullingMask = ~(1u << kWeaponLayer);
  GameObject* lens = GameObject::Create("Weapon_Camera", eye);
  Camera* weapon = lens->AddComponent<Camera>();
  weapon->depth = 1;
  weapon->clearFlags = CameraClear::DepthOnly;
  weapon->cullingMask = 1u << kWeaponLayer;
  weapon->nearClip = 0.01f;
  weapon->farClip = 5;
  GameObject* corner = GameObject::Create("Corner_Camera");
  corner->transform.SetPosition({0, 0, -50});  // far back: sees the wall small, on its own blue
  Camera* map = corner->AddComponent<Camera>();
  map->depth = 2;
  map->rect = {0, 0.75f, 0.25f, 0.25f};
  map->background = Color::Hex(0x0000c0);

  GameObject* wall = GameObject::Create("Wall");
  wall->transform.SetPosition({0, 0, 0.45f});
  wall->transform.SetLocalScale({6, 6, 0.1f});  // its face is 0.4 m in front of the eye
  wall->AddComponent<MeshRenderer>()->SetMaterial({"wall", Color(0.5f, 0.5f, 0.5f), ""});
  GameObject* gun = GameObject::Create("Gun", eye);
  gun->layer = kWeaponLayer;
  gun->transform.SetLocalPosition({0.12f, -0.08f, 0.6f});  // wholly behind the wall's face
  gun->transform.SetLocalScale({0.08f, 0.08f, 0.3f});
  auto* gunMesh = gun->AddComponent<MeshRenderer>();
  gunMesh->SetMaterial({"gun", Color(0.9f, 0.1f, 0.1f), ""});

  Step(2);
  gl.Read();
  gl.Save("gl_weapon_camera_test.png");
  EXPECT_EQ(Camera::Main(), world);
  Vector3 gunOnScreen = world->WorldToScreenPoint(gun->transform.Position());
  Rgb onGun = At(static_cast<int>(gunOnScreen.x), static_cast<int>(gunOnScreen.y));
  EXPECT_GT(onGun.r, onGun.g + 60) << "the gun over the wall";
  Rgb onWall = At(gl.window.Width() / 4, gl.window.Height() / 3);
  EXPECT_NEAR(onWall.r, onWall.b, 20) << "the wall's grey round the gun";
  EXPECT_GT(onWall.r, 40);
  Rgb inCorner = At(4, gl.window.Height() - 4);
  EXPECT_GT(inCorner.b, 150);
  EXPECT_LT(inCorner.r, 30);
  EXPECT_LT(At(gl.window.Width() / 4 + 10, gl.window.Height() - 4).b, 150) << "outside the corner camera's rect";

  // Without the weapon camera nothing draws the gun: the world camera leaves its layer out.
  weapon->SetEnabled(false);
  Step(1);
  gl.Read();
  Rgb hidden = At(static_cast<int>(gunOnScreen.x), static_cast<int>(gunOnScreen.y));
  EXPECT_NEAR(hidden.r, hidden.b, 20);
  // A camera that clears nothing draws over what is there.
  weapon->SetEnabled(true);
  weapon->clearFlags = CameraClear::Nothing;
  Step(1);
  gl.Read();
  Rgb overWall = At(static_cast<int>(gunOnScreen.x), static_cast<int>(gunOnScreen.y));
  EXPECT_NEAR(overWall.r, overWall.b, 20) << "kept the wall's depth: the gun behind it stays hidden";
}

}  // namespace

// The debug view over a scene: thin lines at any distance and a label.
namespace {

TEST_F(GlDrawSceneTest, DebugViewDrawsItsLinesAndLabelsOverTheScene) {
  using namespace bl;
  GameObject* eye = GameObject::Create("Main Camera");
  eye->tag = "MainCamera";
  eye->transform.SetPositionAndRotation({0, 3, -10}, Quaternion::LookRotation(Vector3{0, -3, 10}));
  Camera* cam = eye->AddComponent<Camera>();
  cam->background = Color::Hex(0x102030);
  DebugDraw::Box({0, 0, 0}, {4, 2, 4}, Quaternion::Identity(), Color::Yellow(), 10);
  DebugDraw::Line({-40, 0, 60}, {40, 0, 60}, Color::Green(), 10);  // far away, still seen
  DebugDraw::Label({0, 2, 0}, "SEARCH", Color::White(), 10);
  Step(1);
  gl.Read();
  EXPECT_EQ(At(gl.window.Width() / 2, gl.window.Height() / 2).r, 0x10) << "off by default: only the background";

  DebugDraw::SetEnabled(true);
  DebugDraw::Box({0, 0, 0}, {4, 2, 4}, Quaternion::Identity(), Color::Yellow(), 10);
  DebugDraw::Line({-40, 0, 60}, {40, 0, 60}, Color::Green(), 10);
  DebugDraw::Label({0, 2, 0}, "SEARCH", Color::White(), 10);
  Step(1);
  gl.Read();
  gl.Save("gl_debug_view_test.png");
  auto count = [&](Vector3 from, Vector3 to, auto match) {
    // Pixels matching near the screen line between two world points.
    Vector3 a = cam->WorldToScreenPoint(from), b = cam->WorldToScreenPoint(to);
    int hits = 0;
    for (int i = 1; i < 20; ++i) {
      float t = static_cast<float>(i) / 20;
      int x = static_cast<int>(a.x + (b.x - a.x) * t), y = static_cast<int>(a.y + (b.y - a.y) * t);
      bool any = false;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) any = any || match(At(std::clamp(x + dx, 0, 639), std::clamp(y + dy, 0, 359)));
      hits += any;
    }
    return hits;
  };
  auto yellow = [](Rgb p) { return p.r > 180 && p.g > 160 && p.b < 90; };
  auto green = [](Rgb p) { return p.g > 180 && p.r < 90; };
  EXPECT_GE(count({-2, 1, -2}, {2, 1, -2}, yellow), 17) << "the box's near top edge";
  EXPECT_GE(count({-20, 0, 60}, {20, 0, 60}, green), 17) << "a line 70 m away";
  Vector3 label = cam->WorldToScreenPoint({0, 2, 0});
  int bright = 0;
  for (int y = static_cast<int>(label.y) - 8; y < static_cast<int>(label.y) + 8; ++y)
    for (int x = static_cast<int>(label.x) - 40; x < static_cast<int>(label.x) + 40; ++x) bright += At(x, y).Luma() > 200;
  EXPECT_GT(bright, 30) << "the label's letters";
}

// Built meshes through the window: their outlines and vertex colours as drawn.
TEST_F(GlDrawTest, BuiltMeshesDrawTheirSilhouettes) {
  gl::CameraView cam = Camera({0, 0, -8}, {0, 0, 0});
  frame.cameras.push_back(cam);
  auto item = [](SharedMesh mesh, Vector3 at) {
    gl::MeshItem m;
    m.built = std::move(mesh);
    m.model = Matrix4x4::TRS(at, Quaternion::Identity(), Vector3::One());
    m.unlit = true;
    return m;
  };
  MeshBuilder b;
  b.Box({2, 2, 2}, 0.5f, Color::Red());
  frame.meshes.push_back(item(b.Build("bevelled"), {-3, 0, 0}));
  b.Box({2, 2, 2}, 0, Color::Red());
  frame.meshes.push_back(item(b.Build("sharp"), {3, 0, 0}));
  // A wheel seen along its axle: a green tyre round a blue hub.
  Place axleToView{{}, Quaternion::Euler(90, 0, 0)};
  b.Lathe({{0, -0.3f}, {1, -0.3f}, {1, 0.3f}, {0, 0.3f}}, 32, Color::Green(), axleToView);
  b.Lathe({{0, -0.35f}, {0.5f, -0.35f}, {0.5f, 0.35f}, {0, 0.35f}}, 32, Color::Blue(), axleToView);
  frame.meshes.push_back(item(b.Build("wheel"), {0, 0, 0}));
  Draw();
  gl.Save("gl_built_meshes.png");

  auto red = [](Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; };
  auto background = [](Rgb c) { return c.r < 60 && c.g < 80 && c.b < 90 && c.b > 40; };
  // Both boxes fill their faces; only the sharp one reaches into its corners.
  EXPECT_TRUE(red(AtWorld(cam, {-3, 0, -1})));
  EXPECT_TRUE(red(AtWorld(cam, {-3 + 0.9f, 0, -1})));
  EXPECT_TRUE(background(AtWorld(cam, {-3 + 0.9f, 0.9f, -1}))) << "the bevel cuts the corner";
  EXPECT_TRUE(red(AtWorld(cam, {3 - 0.9f, 0.9f, -1})));
  // The wheel is round: its rim at any angle, nothing at the square's corner.
  for (float deg : {0.0f, 45.0f, 90.0f, 200.0f}) {
    float a = deg * kDeg2Rad;
    Rgb c = AtWorld(cam, {0.8f * std::cos(a), 0.8f * std::sin(a), -0.3f});
    EXPECT_TRUE(c.g > 150 && c.r < 80 && c.b < 80) << deg << " degrees";
  }
  EXPECT_TRUE(background(AtWorld(cam, {0.85f, 0.85f, -0.3f}))) << "outside the tyre's circle";
  Rgb hub = AtWorld(cam, {0, 0, -0.35f});
  EXPECT_TRUE(hub.b > 150 && hub.g < 80) << "the hub stands out in its own colour";
}

}  // namespace

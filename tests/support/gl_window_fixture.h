// A real 640 x 360 window drawing the runtime's scene, for the tests that
// look at a picture. Needs a display: without one the test is skipped
// (ctest runs these under xvfb-run, GlDrawUnderXvfb). A derived SetUp calls
// this one first and returns when it skipped.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/render/gl/gl.h"
#include "engine/render/gl/scene_renderer.h"
#include "tests/support/ui_fixture.h"

namespace bltest {

class GlWindowTest : public UiTest {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display; ctest runs this under xvfb-run";
    bl::gl::WindowSettings ws;
    ws.width = 640;
    ws.height = 360;
    ws.vsync = false;
    std::string error;
    if (!window.Open(ws, error)) GTEST_SKIP() << error;
    ASSERT_TRUE(renderer.Init(error)) << error;
    if (!font.Load(bl::gl::Font::kDefaultPath, error)) font.UseFallback();
    UiTest::SetUp();
    rt->GetModule<bl::RenderSystem>()->SetRenderer(&scene);
    bl::Screen::SetSize(window.Width(), window.Height());
  }
  bool Ready() const { return !IsSkipped() && !HasFatalFailure(); }

  // A solid 40 x 40 m floor whose top is at y = 0.
  static bl::GameObject* Ground(const std::string& material, bl::Color color) {
    bl::GameObject* ground = bl::GameObject::Create("Ground");
    ground->transform.SetPosition({0, -0.5f, 0});
    ground->transform.SetLocalScale({40, 1, 40});
    ground->AddComponent<bl::BoxCollider>();
    ground->AddComponent<bl::MeshRenderer>()->SetMaterial({material, color, ""});
    return ground;
  }

  // The frame as drawn, kept as `file` in the build folder.
  std::vector<uint8_t> Shoot(const std::string& file) {
    std::vector<uint8_t> pixels;
    bl::gl::ReadPixels(window.Width(), window.Height(), pixels);
    std::string error;
    EXPECT_TRUE(bl::gl::WritePng(std::string(BL_BINARY_DIR) + "/" + file, window.Width(), window.Height(), pixels, error))
        << error;
    return pixels;
  }

  bl::gl::Window window;
  bl::gl::Renderer renderer;
  bl::gl::Font font;
  bl::gl::SceneRenderer scene{renderer, font};
};

}  // namespace bltest

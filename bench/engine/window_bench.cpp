// The window's drawing: a street-sized scene and a HUD through the real GL
// renderer. Needs a display (scripts/bench runs it under xvfb-run when there
// is none); reports frame time and heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/alloc_counter.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/gl/gl.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/scene_renderer.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace {

// With the anchors and the pivot all at {0, 0}, `size` is the full size of the rectangle and `pos`
// the offset from the parent's corner to its own.
bl::GameObject* UiObject(const std::string& name, bl::GameObject* parent, bl::Vector2 pos, bl::Vector2 size) {
  bl::GameObject* o = bl::GameObject::Create(name, parent);
  o->layer = bl::Layers::kUI;
  auto* r = o->AddComponent<bl::UiRect>();
  r->SetAnchors({0, 0}, {0, 0});
  r->SetPivot({0, 0});
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return o;
}

// state.range(0) boxes along a street, a ground plane, 20 HUD images and 10
// texts; state.range(1): shadows on or off.
void BM_WindowFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display; run under xvfb-run");
    return;
  }
  bl::Log::SetQuiet(true);
  bl::gl::Window window;
  bl::gl::WindowSettings ws;
  // With vsync on, the swap would wait for the display and the timing would show its refresh rate,
  // not the cost of drawing.
  ws.vsync = false;
  std::string error;
  if (!window.Open(ws, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bl::gl::Renderer renderer;
  bl::gl::Font font;
  if (!renderer.Init(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // A failed load does not stop the benchmark; the texts then use the built-in bitmap font.
  font.Load(bl::gl::Font::kDefaultPath, error);
  bl::gl::SceneRenderer scene(renderer, font);
  scene.light.shadows = state.range(1) != 0;
  {
    // Lives in an inner block so that the runtime is destroyed before the scene, renderer and
    // window it draws with.
    auto rt = std::make_unique<bl::Runtime>();
    rt->AddModule<bl::InputSystem>();
    rt->AddModule<bl::RenderSystem>().SetRenderer(&scene);
    rt->AddModule<bl::UiSystem>();
    bl::Screen::SetSize(window.Width(), window.Height());
    bl::GameObject* cam = bl::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.SetPositionAndRotation({0, 6, -12}, bl::Quaternion::Euler(15, 0, 0));
    cam->AddComponent<bl::Camera>();
    bl::GameObject* ground = bl::GameObject::Create("Ground");
    ground->transform.SetLocalScale({40, 1, 40});
    ground->AddComponent<bl::MeshRenderer>()->mesh = bl::PrimitiveMesh::Plane;
    const bl::PrimitiveMesh shapes[] = {bl::PrimitiveMesh::Cube, bl::PrimitiveMesh::Cylinder, bl::PrimitiveMesh::Sphere};
    for (int i = 0; i < state.range(0); ++i) {
      bl::GameObject* o = bl::GameObject::Create("Box");
      float side = i % 2 ? 8.0f : -8.0f;
      // Boxes stand in pairs, one on each side of the street, 3 units apart along it. Box 7 gets
      // side 8, x = 8 + 2 = 10 and z = 3 * 3 - 10 = -1.
      o->transform.SetPosition({side + static_cast<float>(i % 5), 1.5f, static_cast<float>(i / 2) * 3.0f - 10});
      o->transform.SetLocalScale({2, 3, 2});
      auto* m = o->AddComponent<bl::MeshRenderer>();
      m->mesh = shapes[i % 3];
      // The remainder is taken before the sum, so the colour stays at or below 0x7f9fbe and no
      // channel overflows. Up to 300 boxes, each has a colour of its own; every fourth one also
      // gets "flag_1".
      m->SetMaterial({"box", bl::Color::Hex(0x406080 + static_cast<uint32_t>(i * 977) % 0x3f3f3f), i % 4 ? "" : "flag_1"});
    }
    bl::GameObject* canvasObj = bl::GameObject::Create("HUD");
    canvasObj->layer = bl::Layers::kUI;
    canvasObj->AddComponent<bl::UiRect>();
    auto* canvas = canvasObj->AddComponent<bl::Canvas>();
    canvas->Refresh();
    for (int i = 0; i < 20; ++i) {
      // Two rows of ten, 60 apart with icons 50 wide, which leaves a gap of 10. Icon 13 sits at x
      // = 20 + 3 * 60 = 200, y = 80.
      auto* img = UiObject("Icon", canvasObj, {20.0f + static_cast<float>(i % 10) * 60, 20.0f + static_cast<float>(i / 10) * 60},
                           {50, 50})->AddComponent<bl::Image>();
      img->SetSprite(i % 2 ? "circle" : "avatar_2");
      if (i % 3 == 0) {
        img->fill = bl::Image::Fill::Radial;
        img->SetFillAmount(0.6f);
      }
    }
    for (int i = 0; i < 10; ++i) {
      auto* t = UiObject("Label", canvasObj, {700, 20.0f + static_cast<float>(i) * 40}, {500, 40})->AddComponent<bl::Text>();
      t->text = "Coins 1250  Level " + std::to_string(i + 1);
      t->fontSize = 28;
    }
    // Untimed frames first, so that one-time setup and first allocations stay out of the
    // steady-frame figures.
    for (int i = 0; i < 5; ++i) {
      rt->Step(1.0 / 60);
      window.Swap();
    }
    int64_t allocs = 0, frames = 0;
    for (auto _ : state) {
      // Only the step's allocations are counted; the swap is timed, but its allocations are left
      // out.
      int64_t before = blbench::AllocationCount();
      rt->Step(1.0 / 60);
      allocs += blbench::AllocationCount() - before;
      window.Swap();
      ++frames;
    }
    // Waits until the GPU has finished the queued commands, outside the timed loop and before the
    // scene is torn down.
    glFinish();
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  }
}
// Each pair is the number of boxes and shadows on or off. Real time is used because waiting on the
// driver or the GPU in a swap may use little CPU time and would otherwise be missed; the fps rate
// is taken from the same clock.
BENCHMARK(BM_WindowFrame)->Args({60, 1})->Args({60, 0})->Args({300, 1})->Args({300, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

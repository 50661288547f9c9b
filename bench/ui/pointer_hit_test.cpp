// One pointer event over a screen of UI: hit test top-most first, find the
// handler, deliver. The tapped spot is covered only by the bottom-most
// element, so the hit test walks every element.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/alloc_counter.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace {

bl::GameObject* Rect(bl::GameObject* parent, const std::string& name, float x, float y, float w, float h) {
  return bl::Ui::CreateRect(name, parent, {x, y}, {w, h});
}

void BM_PointerHitTest(benchmark::State& state) {
  bl::Log::SetQuiet(true);
  auto rt = std::make_unique<bl::Runtime>();
  rt->AddModule<bl::InputSystem>();
  rt->AddModule<bl::RenderSystem>();
  rt->AddModule<bl::UiSystem>();
  auto* canvasObj = bl::GameObject::Create("Canvas");
  canvasObj->AddComponent<bl::UiRect>();
  auto* canvas = canvasObj->AddComponent<bl::Canvas>();
  canvas->scaleWithScreen = false;
  canvas->Refresh();

  // Panels of 20 images each; the first image anywhere is a full-screen
  // background with a click handler, every other one sits away from the tap.
  const int count = static_cast<int>(state.range(0));
  int clicks = 0;
  auto* background = Rect(canvasObj, "Background", 0, 0, 1280, 720);
  background->AddComponent<bl::Image>();
  background->AddComponent<bl::Button>()->AddClick([&clicks] { ++clicks; });
  bl::GameObject* panel = nullptr;
  for (int i = 1; i < count; ++i) {
    if ((i - 1) % 20 == 0) panel = Rect(canvasObj, "Panel" + std::to_string(i), 640, 0, 640, 720);
    float x = static_cast<float>((i * 37) % 600), y = static_cast<float>((i * 53) % 680);
    Rect(panel, "Item" + std::to_string(i), x, y, 30, 30)->AddComponent<bl::Image>();
  }
  rt->Step(1.0 / 60.0);

  const bl::Vector2 tap{100, 100};
  bool down = false;
  int64_t allocs = blbench::AllocationCount();
  for (auto _ : state) {
    down = !down;
    if (down)
      bl::Input::FeedPointerDown(0, tap);
    else
      bl::Input::FeedPointerUp(0, tap);
  }
  state.counters["allocs/event"] = benchmark::Counter(
      static_cast<double>(blbench::AllocationCount() - allocs) / static_cast<double>(state.iterations()));
  if (clicks == 0 && state.iterations() > 1) state.SkipWithError("the tap never reached the background button");
  rt.reset();
  bl::Log::SetQuiet(false);
}

}  // namespace

BENCHMARK(BM_PointerHitTest)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Whole frames of the real levels in a window: every module of a run, the
// scene drawn by the GL renderer, the window swapped. The chase drive is
// level 0 with the police car driving after the criminal car (the throttle
// held); parking is level 0 with the car rolling up the lot. Each run times
// the same 240 frames of 1/60 s, so runs compare frame for frame. No ad
// fills, so none covers the level. Needs a
// display (run under xvfb-run); LP_NUM_THREADS sets Mesa's render threads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "apps/bluelight/runner.h"
#include "bench/support/game_bench.h"
#include "content/build_list.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/gl/gl.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/scene_renderer.h"
#include "engine/render/render.h"
#include "game/ads/ads.h"
#include "game/app/app.h"
#include "game/chase/chase.h"
#include "game/parking/parking.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kTimedFrames = 240;

using blbench::Act;

// Opens the window, builds the level with `prepare` (no drawing while it
// warms up), then times frames drawn and swapped.
void TimeLevel(benchmark::State& state, const std::function<void(bl::Runtime&)>& prepare) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display; run under xvfb-run");
    return;
  }
  bl::Log::SetQuiet(true);
  bl::gl::Window window;
  bl::gl::WindowSettings ws;
  ws.vsync = false;
  std::string error;
  bl::gl::Renderer renderer;
  bl::gl::Font font;
  if (!window.Open(ws, error) || !renderer.Init(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!font.Load(bl::gl::Font::kDefaultPath, error)) font.UseFallback();
  bl::gl::SceneRenderer scene(renderer, font);
  {
    app::Options options;
    options.ads["fill"] = "0";  // no ad over the level while it is timed
    auto rt = blbench::FreshGameRuntime(options);
    bl::Screen::SetSize(window.Width(), window.Height());
    prepare(*rt);
    rt->GetModule<bl::RenderSystem>()->SetRenderer(&scene);
    for (int i = 0; i < 5; ++i) {
      rt->Step(kDt);
      window.Swap();
    }
    double draw = 0;
    for (auto _ : state) {
      rt->Step(kDt);
      draw += scene.LastSeconds();
      window.Swap();
    }
    glFinish();
    auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["draw_ms"] = draw * 1000 / frames;
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["meshes"] = renderer.Stats().meshesDrawn;
    bl::Input::FeedKey(bl::Key::W, false);
  }
  AdManager::ResetStatics();
  chase::ResetStatics();
  bl::Log::SetQuiet(false);
}

void BM_WindowFrameChaseDrive(benchmark::State& state) {
  TimeLevel(state, [](bl::Runtime& rt) {
    LevelSelection::LevelNo = 0;
    rt.LoadNow(bl::Scenes::IndexOf("Game_Play"));
    rt.Run(300, kDt);
    Act("click", "btn_Skip_0");
    rt.Run(30, kDt);
    Act("place", "Char_controller_Simple", "Door_Spot");
    rt.Run(360, kDt);
    Act("click", "EngStartUP_Data");
    bl::Input::FeedKey(bl::Key::W, true);
    rt.Run(60, kDt);  // under way: the camera is behind the car
  });
}
BENCHMARK(BM_WindowFrameChaseDrive)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowFrameParking(benchmark::State& state) {
  TimeLevel(state, [](bl::Runtime& rt) {
    LevelSelection_Police_CarParking::LevelNo = 0;
    rt.LoadNow(bl::Scenes::IndexOf("Game_Play_P_Parking"));
    rt.Run(60, kDt);
    bl::Input::FeedKey(bl::Key::W, true);
    rt.Run(20, kDt);
  });
}
BENCHMARK(BM_WindowFrameParking)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

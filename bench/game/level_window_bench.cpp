// Whole frames of the real levels in a window: every module of a run, the
// scene drawn by the GL renderer, the window swapped. The chase drive is
// level 0 with the police car driving after the criminal car (the throttle
// held); parking is level 0 with the car rolling up the lot; the menu is the
// main panel; the range is "Range_1" with the officer walking into the yard.
// Each run times the same 240 frames of 1/60 s, so runs compare frame for
// frame; the argument is anti-aliasing on (1) or off (0). No ad fills, so
// none covers the level. Needs a display (run under xvfb-run);
// LP_NUM_THREADS sets Mesa's render threads. With BL_BENCH_SHOTS=DIR each
// run saves its last timed frame there, to compare pictures frame for frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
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
#include "engine/render/gl/screenshot.h"
#include "engine/render/render.h"
#include "game/ads/ads.h"
#include "game/app/app.h"
#include "game/chase/chase.h"
#include "game/parking/parking.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kTimedFrames = 240;

using blbench::Act;

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Opens the window, builds the level with `prepare` (no drawing while it
// warms up), then times frames drawn and swapped.
void TimeLevel(benchmark::State& state, const char* level, const std::function<void(bl::Runtime&)>& prepare) {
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
  if (state.range(0) == 0) renderer.SetAntiAliasing(bl::gl::AntiAliasing::Off);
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
    double draw = 0, cpuStart = ProcessSeconds();
    for (auto _ : state) {
      rt->Step(kDt);
      draw += scene.LastSeconds();
      window.Swap();
    }
    glFinish();
    double cpu = ProcessSeconds() - cpuStart;
    if (const char* dir = std::getenv("BL_BENCH_SHOTS")) {
      // A swap leaves the back buffer undefined: the last frame is drawn once more to be read.
      renderer.Draw(scene.LastFrame());
      std::string path = std::string(dir) + "/" + level + (state.range(0) ? "_aa" : "_no_aa") + ".png";
      if (!bl::gl::SaveScreenshot(path, window.Width(), window.Height(), error)) state.SkipWithError(error.c_str());
    }
    auto frames = static_cast<double>(state.iterations());
    // Every thread's time, the render threads' too: steadier than the frame
    // rate on a busy machine, and what the frame costs the computer.
    state.counters["cpu_ms"] = cpu * 1000 / frames;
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
  TimeLevel(state, "chase_drive", [](bl::Runtime& rt) {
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
BENCHMARK(BM_WindowFrameChaseDrive)->ArgName("aa")->Arg(1)->Arg(0)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowFrameParking(benchmark::State& state) {
  TimeLevel(state, "parking", [](bl::Runtime& rt) {
    LevelSelection_Police_CarParking::LevelNo = 0;
    rt.LoadNow(bl::Scenes::IndexOf("Game_Play_P_Parking"));
    rt.Run(60, kDt);
    bl::Input::FeedKey(bl::Key::W, true);
    rt.Run(20, kDt);
  });
}
BENCHMARK(BM_WindowFrameParking)->ArgName("aa")->Arg(1)->Arg(0)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowFrameMenu(benchmark::State& state) {
  TimeLevel(state, "menu", [](bl::Runtime& rt) {
    rt.LoadNow(bl::Scenes::IndexOf("Main"));
    rt.Run(120, kDt);
  });
}
BENCHMARK(BM_WindowFrameMenu)->ArgName("aa")->Arg(1)->Arg(0)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowFrameRange(benchmark::State& state) {
  TimeLevel(state, "range", [](bl::Runtime& rt) {
    rt.LoadNow(bl::Scenes::IndexOf("Range_1"));
    rt.Run(60, kDt);
    bl::Input::FeedKey(bl::Key::W, true);  // walking into the yard
    rt.Run(20, kDt);
  });
}
BENCHMARK(BM_WindowFrameRange)->ArgName("aa")->Arg(1)->Arg(0)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

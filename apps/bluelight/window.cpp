// The window run: the same game as the headless run, in an SDL2 + OpenGL
// window, stepped with the real frame time.
#include <cstdio>

#include "apps/bluelight/bot/bot.h"
#include "apps/bluelight/fps_meter.h"
#include "apps/bluelight/runner.h"

#if BL_WINDOW

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/nav/navigation.h"
#include "engine/render/gl/gl.h"
#include "engine/render/gl/scene_renderer.h"
#include "engine/render/gl/sdl_input.h"
#include "engine/render/render.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Where the frame time goes, for the exit line and the performance notes.
struct FrameStats {
  int64_t frames = 0;
  // `total` is the wall time of the whole loop, set once after it ends. `step` holds the full time
  // of each Step call, `drawInStep` the share of it spent in the scene renderer, and `draw` what
  // follows the step up to the end of the swap.
  double total = 0, step = 0, draw = 0, drawInStep = 0;
  void Print() const {
    // A run that ends before its first frame prints nothing, which also keeps the divisions below
    // from dividing by zero.
    if (frames == 0 || total <= 0) return;
    // Moves the drawing done inside the step over to the drawing side. With 100 frames in 2 s,
    // step 0.8, drawInStep 0.3 and draw 0.5, the line gives 5 ms simulate (25%) and 8 ms draw
    // (40%). The rest is events, audio and pacing, so the shares need not add up to 100.
    double simulate = std::max(0.0, step - drawInStep);
    double drawn = draw + drawInStep;
    char line[256];
    std::snprintf(line, sizeof line,
                  "Window: %lld frames in %.1f s, %.1f fps; per frame %.2f ms simulate (%.0f%%), %.2f ms draw (%.0f%%)",
                  static_cast<long long>(frames), total, static_cast<double>(frames) / total,
                  simulate * 1000 / static_cast<double>(frames), 100 * simulate / total,
                  drawn * 1000 / static_cast<double>(frames), 100 * drawn / total);
    bl::Log::Info(line);
  }
};

class WindowRun {
 public:
  explicit WindowRun(const Options& o) : options_(o) {
    shots_ = o.screenshots;
    // TakeScreenshots walks the list with one index and stops at the first shot not yet due, so
    // the shots must be in time order. The stable sort keeps shots of equal time in the order they
    // were given.
    std::stable_sort(shots_.begin(), shots_.end(), [](const Options::Shot& a, const Options::Shot& b) {
      return a.at < b.at;
    });
  }

  // Returns 1 when the window or the renderer fails, the start code when the game does not start,
  // and otherwise the code from Finish. A missing font or audio device is only logged, and the run
  // goes on.
  int Run() {
    bl::Log::SetEcho(true);
    bl::gl::WindowSettings ws;
    ws.vsync = options_.vsync;
    std::string error;
    if (!window_.Open(ws, error)) {
      std::fprintf(stderr, "bluelight: %s; use --headless to run without a window\n", error.c_str());
      return 1;
    }
    if (!renderer_.Init(error)) {
      std::fprintf(stderr, "bluelight: %s\n", error.c_str());
      return 1;
    }
    if (!font_.Load(bl::gl::Font::kDefaultPath, error))
      bl::Log::Error("Font: " + error + "; texts use the built-in bitmap font (install fonts-dejavu-core)");
    if (!options_.antiAliasing) renderer_.SetAntiAliasing(bl::gl::AntiAliasing::Off);
    // Indexed by the value of bl::gl::AntiAliasing, so the order here must follow that enum.
    static const char* const kAa[] = {"no anti-aliasing", "edge filter", "multisampling"};
    bl::Log::Info("Window: " + window_.Renderer() + (window_.VsyncActive() ? ", vsync, " : ", no vsync, ") +
                  kAa[static_cast<int>(renderer_.GetAntiAliasing())]);
    std::string audioError;
    if (!audio_.Open(audioError)) bl::Log::Warning("Audio: " + audioError + "; the game plays silent");

    audio_.SetMixer([this](float* out, int frames) { bl::Audio::Mix(out, frames, audio_.Rate()); });

    RunSetup run;
    bot::Bot* player = nullptr;
    Options runOptions = options_;  // the bot's level starts in its scene
    std::vector<bot::Goal> plan = options_.bot ? bot::PlanFor(runOptions) : std::vector<bot::Goal>{};
    int code = run.Start(runOptions, false, [&](bl::Runtime& rt) {
      if (options_.bot) player = &rt.AddModule<bot::Bot>(plan);
      // The runtime draws through scene_, a member, which outlives the local `run`.
      if (auto* rs = rt.GetModule<bl::RenderSystem>()) rs->SetRenderer(&scene_);
      // Real time: a region mesh is taken when it is ready, never waited for.
      if (auto* nav = rt.GetModule<bl::Navigation>()) nav->settings.waitForRegions = false;
      bl::Screen::SetSize(window_.Width(), window_.Height());
    });
    if (code) return code;
    bl::Runtime& rt = run.Runtime();

    Clock::time_point start = Clock::now(), last = start;
    double dt = 1.0 / 60.0;
    while (!bl::App::QuitRequested() && !run.TraceFailed()) {
      Clock::time_point frameStart = Clock::now();
      // The first frame measures almost nothing and gets 0.1 ms, so the step is never zero. A 3 s
      // stall counts as 0.25 s of game time instead of one huge step.
      dt = std::clamp(Seconds(frameStart - last), 1e-4, 0.25);
      last = frameStart;
      PumpEvents();
      if (bl::App::QuitRequested()) break;
      // Ends on the frame nearest to `until`: with until = 10, the time at 9.995 and dt = 1/60,
      // half a step gives 10.003, so the loop stops here and not at 10.012. A negative `until`
      // sets no limit.
      if (options_.until >= 0 && rt.time.unscaledTime + dt * 0.5 >= options_.until) break;

      Clock::time_point stepStart = Clock::now();
      rt.Step(dt);
      Clock::time_point stepEnd = Clock::now();
      // Read after the step, so a lock or release made by the game in this frame takes effect at
      // once.
      window_.SetRelativeMouse(bl::Input::CursorLocked());
      window_.SetCursorVisible(bl::Input::CursorVisible() && !bl::Input::CursorLocked());
      // Must come before the swap: the step has just drawn the frame, and OpenGL does not promise
      // the back buffer's contents after a swap.
      TakeScreenshots(rt.time.unscaledTime);
      window_.Swap();
      Clock::time_point frameEnd = Clock::now();
      // Drawing inside the step (the render stage) counts as drawing, not simulating.
      stats_.step += Seconds(stepEnd - stepStart);
      stats_.draw += Seconds(frameEnd - stepEnd);
      stats_.drawInStep += scene_.LastSeconds();
      ++stats_.frames;
      double drawn = Seconds(frameEnd - stepEnd) + scene_.LastSeconds();
      if (fps_.Add(std::max(0.0, Seconds(stepEnd - stepStart) - scene_.LastSeconds()), drawn, Seconds(frameEnd - start))) {
        if (options_.fps) bl::Log::Info(fps_.Line());
        // The title shows it while asked for or while the debug view is on.
        if (options_.fps || bl::DebugDraw::Enabled()) window_.SetTitle("Bluelight - " + fps_.Line());
      }
      audio_.Pump();
      // The budget counts from the start of the frame, so events, step and drawing are all part of
      // it.
      Pace(frameStart, rt.time.targetFrameRate);
    }
    stats_.total = Seconds(Clock::now() - start);
    // `player` points at a module of the runtime, so its text is copied out before the run is
    // finished.
    std::string table = player ? player->TableText() : "";
    int finished = run.Finish();
    std::fputs(table.c_str(), stdout);
    stats_.Print();
    return finished;
  }

 private:
  void PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: bl::App::Quit(); break;
        case SDL_KEYDOWN:
          // The repeat check keeps a held key from switching back and forth. F11 and F3 still go
          // on to the game's input below.
          if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
            window_.ToggleFullscreen();
            Resized();
          }
          if (e.key.keysym.scancode == SDL_SCANCODE_F3 && !e.key.repeat) bl::DebugDraw::Toggle();
          input_.Feed(e, window_);
          break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: Resized(); break;
            case SDL_WINDOWEVENT_MINIMIZED:
              minimised_ = true;
              audio_.SetPaused(true);
              bl::App::NotifyPause(true);
              break;
            case SDL_WINDOWEVENT_RESTORED:
              // SDL also reports a restore when a maximised window returns to normal size; the
              // flag makes sure a resume only follows a pause.
              if (minimised_) {
                minimised_ = false;
                audio_.SetPaused(false);
                bl::App::NotifyPause(false);
              }
              Resized();
              break;
            // Losing focus also lets go of every held key, button and finger.
            case SDL_WINDOWEVENT_FOCUS_GAINED: bl::Input::FeedFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: bl::Input::FeedFocus(false); break;
            default: break;
          }
          break;
        default: input_.Feed(e, window_); break;
      }
    }
  }

  void Resized() {
    // The window's size has to be refreshed first, as the next line reads it.
    window_.RefreshSize();
    bl::Screen::SetSize(window_.Width(), window_.Height());
  }

  void TakeScreenshots(double now) {
    // Saves every shot that is due, so shots at 1.00 and 1.01 both show the frame at 1.016. The
    // index moves on before saving, so a failed shot is logged and not tried again.
    while (nextShot_ < shots_.size() && shots_[nextShot_].at <= now + 1e-9) {
      const Options::Shot& s = shots_[nextShot_++];
      std::string error;
      if (bl::gl::SaveScreenshot(s.file, window_.Width(), window_.Height(), error))
        bl::Log::Info("Screenshot " + s.file + " at " + std::to_string(now) + " s");
      else
        bl::Log::Error("Screenshot: " + error);
    }
  }

  // Without vsync the target frame rate sets the pace; minimised, the game idles.
  void Pace(Clock::time_point frameStart, int targetFps) {
    double budget = 0;
    // Minimised, the loop runs at most 20 times a second, whatever vsync or the target rate say. A
    // budget of 0 means no wait.
    if (minimised_) budget = 0.05;
    else if (!window_.VsyncActive() && targetFps > 0) budget = 1.0 / targetFps;
    if (budget <= 0) return;
    // At 60 fps the budget is 16.7 ms: after 6 ms of work the loop sleeps for about 9.7 ms and
    // spins through the last one. A frame already past its due time does neither.
    Clock::time_point due = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budget));
    // Sleep most of the way, then spin: sleeps overshoot by a millisecond or more.
    if (due - Clock::now() > std::chrono::milliseconds(2)) std::this_thread::sleep_until(due - std::chrono::milliseconds(1));
    while (Clock::now() < due) {
    }
  }

  // Held by reference, so the caller's options must outlive the run.
  const Options& options_;
  std::vector<Options::Shot> shots_;
  size_t nextShot_ = 0;
  // Members are destroyed in reverse order, so the window goes after the renderer, font and scene
  // declared below it.
  bl::gl::Window window_;
  bl::gl::Renderer renderer_;
  bl::gl::Font font_;
  // Takes references to the two members above, so it must stay declared after them.
  bl::gl::SceneRenderer scene_{renderer_, font_};
  bl::gl::SdlInput input_;
  bl::gl::AudioOutput audio_;
  FrameStats stats_;
  FpsMeter fps_;
  bool minimised_ = false;
};

}  // namespace

int RunWindow(const Options& options) {
  WindowRun run(options);
  return run.Run();
}

}  // namespace app

#else

namespace app {

int RunWindow(const Options& /*options*/) {
  std::fprintf(stderr, "bluelight: this build has no window (SDL2, OpenGL or GLEW were missing); run with --headless\n");
  return 2;
}

}  // namespace app

#endif

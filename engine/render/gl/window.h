// Window: an SDL2 window with an OpenGL 3.3 core context.
#pragma once

#include <string>

struct SDL_Window;
union SDL_Event;

namespace bl::gl {

struct WindowSettings {
  std::string title = "Bluelight";
  int width = 1280;
  int height = 720;
  bool vsync = true;
  bool fullscreen = false;
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and its context; on failure returns false with `error`.
  bool Open(const WindowSettings& settings, std::string& error);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  // Drawable size in pixels (differs from the window size on high-DPI screens).
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Window coordinates (SDL events) to drawable pixels.
  float PixelScaleX() const { return scaleX_; }
  float PixelScaleY() const { return scaleY_; }
  // Re-reads the sizes; true when they changed.
  bool RefreshSize();

  // True when the swap waits for the display; false when vsync was refused or is off.
  bool VsyncActive() const { return vsyncActive_; }
  void SetVsync(bool on);
  void ToggleFullscreen();
  bool Fullscreen() const { return fullscreen_; }
  void SetRelativeMouse(bool on);
  void SetCursorVisible(bool visible);
  void Swap();
  void SetTitle(const std::string& title);

  SDL_Window* Handle() const { return window_; }
  const std::string& Renderer() const { return renderer_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
  bool vsyncActive_ = false;
  bool fullscreen_ = false;
  bool relative_ = false;
  bool cursorVisible_ = true;
  bool sdlStarted_ = false;
  std::string renderer_;
};

}  // namespace bl::gl

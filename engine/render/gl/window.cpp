/*
 * Owns the SDL window, its OpenGL context and the share of SDL's subsystems it started. Open sets
 * these up in order, and Close undoes them in reverse, also after a partly failed Open. The cached
 * drawable size and scale change only in RefreshSize, so it must run after a resize for the
 * getters to be current.
 */
#include "engine/render/gl/window.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/gl/gl_api.h"

namespace bl::gl {

Window::~Window() { Close(); }

bool Window::Open(const WindowSettings& s, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  // Set as soon as SDL starts, so Close balances this start even if a later step fails.
  sdlStarted_ = true;
  // SDL applies these attributes when it creates the window and context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    Close();
    return false;
  }
  fullscreen_ = s.fullscreen;
  SDL_SetWindowMinimumSize(window_, 320, 180);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Makes GLEW load entry points without relying on the extension list, which older GLEW versions
  // query in a way core contexts reject.
  glewExperimental = GL_TRUE;
  GLenum glewStatus = glewInit();
  // GLEW on a core context may report "no GLX display" under Wayland/EGL while the
  // entry points still load; only a missing glGenVertexArrays is fatal.
  if (glewStatus != GLEW_OK && !glGenVertexArrays) {
    error = std::string("cannot load OpenGL functions: ") + reinterpret_cast<const char*>(glewGetErrorString(glewStatus));
    Close();
    return false;
  }
  // Discards errors left by GLEW's start-up, so later error checks do not report them.
  while (glGetError() != GL_NO_ERROR) {
  }
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  renderer_ = std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
  // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
  SetVsync(s.vsync);
  RefreshSize();
  return true;
}

void Window::SetTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

// The context goes before its window, and the window before SDL's video. Clearing each handle
// makes a second call, such as the destructor's, do nothing.
void Window::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlStarted_ = false;
}

bool Window::RefreshSize() {
  if (!window_) return false;
  int w = 0, h = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  SDL_GetWindowSize(window_, &ww, &wh);
  // Keeps the last good size while minimised, so callers do not see a zero width or height.
  if (w <= 0 || h <= 0) return false;  // minimised
  // A drawable 2560 wide in a window of 1280 gives a scale of 2.
  scaleX_ = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f;
  scaleY_ = wh > 0 ? static_cast<float>(h) / static_cast<float>(wh) : 1.0f;
  // Compares drawable pixels only; a new scale alone is stored but not reported as a change.
  bool changed = w != width_ || h != height_;
  width_ = w;
  height_ = h;
  return changed;
}

void Window::SetVsync(bool on) {
  vsyncActive_ = false;
  if (on) {
    // Adaptive first (tears rather than halving the rate on a late frame), then plain.
    vsyncActive_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    if (!vsyncActive_) Log::Warning(std::string("Window: vsync refused (") + SDL_GetError() + "); using the target frame rate");
  } else {
    SDL_GL_SetSwapInterval(0);
  }
}

void Window::ToggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Going in or out of fullscreen can change the drawable, so the cached size is read again at
  // once.
  RefreshSize();
}

void Window::SetRelativeMouse(bool on) {
  if (on == relative_) return;
  relative_ = on;
  SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

void Window::SetCursorVisible(bool visible) {
  if (visible == cursorVisible_) return;
  cursorVisible_ = visible;
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void Window::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace bl::gl

/*
 * Keeps the quit flag, headless flag, identifier and last opened address in one process-wide state
 * behind static calls. Quitting raises the flag and tells the runtime, if one exists. An address
 * must pass a scheme check before it is recorded and traced, and it goes to xdg-open when not
 * headless. Focus and pause changes are handed to the runtime and dropped when there is none.
 */
#include "engine/core/app.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/trace.h"

extern char** environ;

namespace bl {

namespace {
struct AppState {
  bool quit = false;
  bool headless = true;
  std::string identifier = "com.bluelight.game";
  std::string lastUrl;
};
AppState& State() {
  static AppState s;
  return s;
}

bool IsWebAddress(std::string_view url) {
  std::string lower(url.substr(0, 8));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  if (!scheme) return false;
  size_t host = lower.rfind("https://", 0) == 0 ? 8 : 7;
  if (url.size() <= host) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
  return true;
}
}  // namespace

// The headless flag and the identifier survive a reset.
void ResetAppState() {
  State().quit = false;
  State().lastUrl.clear();
}

void App::Quit() {
  // Repeated requests trace once until the state is reset, but the runtime is notified on each
  // call.
  if (!State().quit) Trace::Emit("quit");
  State().quit = true;
  if (Runtime::Exists()) Runtime::Current().NotifyQuit();
}
bool App::QuitRequested() { return State().quit; }

bool App::OpenUrl(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Error("Refused to open \"" + std::string(url) + "\": only http and https addresses are opened");
    return false;
  }
  // Recorded before the launch, so LastOpenedUrl reports the address even when headless or when
  // xdg-open fails to start.
  State().lastUrl = std::string(url);
  Trace::Emit("url", {{"url", url}});
  if (State().headless) {
    Log::Info("Open address (headless, not launched): " + std::string(url));
    return true;
  }
  std::string u(url);
  char prog[] = "xdg-open";
  // The address travels as one argument, so characters such as & or ; are never parsed by a shell.
  // argv needs writable text, hence the local copy.
  char* argv[] = {prog, u.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Error("Could not start xdg-open for " + u);
    return false;
  }
  // Reap without blocking the frame for long: xdg-open hands off and exits.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}

std::string App::Identifier() { return State().identifier; }
void App::SetIdentifier(std::string id) { State().identifier = std::move(id); }
bool App::Headless() { return State().headless; }
void App::SetHeadless(bool headless) { State().headless = headless; }
std::string App::LastOpenedUrl() { return State().lastUrl; }

void App::NotifyFocus(bool focused) {
  if (Runtime::Exists()) Runtime::Current().NotifyAppFocus(focused);
}
void App::NotifyPause(bool paused) {
  if (Runtime::Exists()) Runtime::Current().NotifyAppPause(paused);
}

}  // namespace bl

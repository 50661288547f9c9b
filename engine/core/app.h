// App services: quitting, opening web addresses, the app identifier, and the
// focus / pause notifications that reach every active component.
#pragma once

#include <string>
#include <string_view>

namespace bl {

class App {
 public:
  static void Quit();
  static bool QuitRequested();
  // Only http and https; started without a shell. Headless: traced, nothing launched.
  static bool OpenUrl(std::string_view url);
  static std::string Identifier();
  static void SetIdentifier(std::string id);
  static bool Headless();
  static void SetHeadless(bool headless);
  static std::string LastOpenedUrl();

  // Raised by the window or the script runner.
  static void NotifyFocus(bool focused);
  static void NotifyPause(bool paused);
};

}  // namespace bl

// ApplicationManager: turns the app's focus and pause notifications and every
// scene load into ApplicationPaused, ApplicationResumed and SceneLoaded.
//
// Lives on the persistent object "ApplicationManager" that the start-up
// loader creates once. A focus loss followed by an app pause raises
// ApplicationPaused twice; listeners tolerate repeats.
#pragma once

#include "engine/core/component.h"

namespace bl {
class Scene;
}

namespace Korvel::Core {

class ApplicationManager : public bl::Component {
 public:
  // When set, the manager also sets the time scale (0 on pause, 1 on resume).
  bool isNeedToChangeTimeScale = false;

  void OnCreate() override;
  void OnDestroy() override;
  void OnAppFocus(bool focused) override;
  void OnAppPause(bool paused) override;

 private:
  void OnSceneLoaded(bl::Scene& scene);
  void Paused();
  void Resumed();
};

}  // namespace Korvel::Core

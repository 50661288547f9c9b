// TweenManager: the tween settings of the shooter layer, and all tweens
// paused while the app is in the background.
//
// Initialize (from the start-up list) subscribes to ApplicationPaused and
// ApplicationResumed and sets the library up: room for 500 tweens and 100
// sequences, linear easing and scaled time by default. Resuming plays every
// tween again, also those that were paused before the app was.
#pragma once

#include "game/framework/auto_loader.h"

namespace Korvel::Core {

class TweenManager : public IAutoLoadable {
 public:
  static void Initialize();
  // Takes the subscriptions back when the runtime ends.
  static void Shutdown();

  static void OnApplicationPaused();
  static void OnApplicationResumed();

  static constexpr int kTweenCapacity = 500;
  static constexpr int kSequenceCapacity = 100;
};

}  // namespace Korvel::Core

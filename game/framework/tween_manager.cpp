#include "game/framework/tween_manager.h"

#include "engine/core/runtime.h"
#include "engine/tween/tween.h"
#include "game/framework/events.h"

namespace Korvel::Core {

void TweenManager::Initialize() {
  Events::ApplicationResumed += &TweenManager::OnApplicationResumed;
  Events::ApplicationPaused += &TweenManager::OnApplicationPaused;
  // Our library has no recycling, safe mode or log level to set: tweens are
  // never reused behind a handle, a destroyed target kills its tween, and
  // errors are always logged.
  if (bl::Tweens* tweens = bl::Runtime::Get<bl::Tweens>()) {
    tweens->Reserve(kTweenCapacity, kSequenceCapacity);
    tweens->SetDefaultEase(bl::Ease::Linear);
    tweens->SetDefaultRealTime(false);
  }
}

void TweenManager::Shutdown() {
  Events::ApplicationResumed -= &TweenManager::OnApplicationResumed;
  Events::ApplicationPaused -= &TweenManager::OnApplicationPaused;
}

void TweenManager::OnApplicationPaused() {
  if (bl::Tweens* tweens = bl::Runtime::Get<bl::Tweens>()) tweens->PauseAll();
}

void TweenManager::OnApplicationResumed() {
  if (bl::Tweens* tweens = bl::Runtime::Get<bl::Tweens>()) tweens->ResumeAll();
}

}  // namespace Korvel::Core

// MenuSoundManager: plays the menu's click sound on each MenuClickSound.
#pragma once

#include "engine/core/component.h"

namespace bl {
class AudioSource;
}

namespace Brassfire {

class MenuSoundManager : public bl::Component {
 public:
  bl::AudioSource* clickSource = nullptr;

  void OnCreate() override;
  void OnDestroy() override;
  void OnMenuClickSound();
};

}  // namespace Brassfire

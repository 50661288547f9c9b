#include "content/kit/soldier_media.h"

#include "engine/audio/audio_clip.h"

namespace kit {

void RegisterSoldierMedia() {
  using bl::AudioClips;
  // Sharp and dry: a fast decay, little smoothing.
  AudioClips::Register(AudioClips::Noise(kSoldierShot, 0.16f, 30, 0.15f, 0.7f));
}

}  // namespace kit

#include "content/kit/grenade_and_rotor_media.h"

#include <algorithm>
#include <cmath>

#include "content/kit/shooter_media.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/textures.h"

namespace kit {

using bl::AudioClips;
using bl::Color;
using bl::Textures;

void RegisterGrenadeAndRotorMedia() {
  if (!AudioClips::Find(sound::HelicopterRotor)) {
    // A dark rush with a low hum under it, beaten eleven times a second: the
    // blades' whop. One second holds whole beats, so the loop has no seam.
    AudioClips::Register(AudioClips::Tremolo(AudioClips::Mix(sound::HelicopterRotor,
                                                             {{AudioClips::Noise("", 1.0f, 0, 0.93f, 0.8f)},
                                                              {AudioClips::Hum("", 38, 1.0f, 0.5f), 0.7f}}),
                                             11, 0.85f));
  }
  if (!Textures::Find(picture::GrenadeRing))
    Textures::Register(Textures::Disc(picture::GrenadeRing, Color::Hex(0xffd34d), 0.7f));
  if (!Textures::Find(picture::BlastPuff)) {
    Textures::Register(Textures::Paint(picture::BlastPuff, 64, 64, [](float x, float y) {
      float d = std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f)) * 2;
      float a = std::clamp(1 - d, 0.0f, 1.0f);
      return Color(1, 0.55f + 0.45f * a, 0.2f + 0.5f * a * a, a * a);
    }));
  }
}

}  // namespace kit

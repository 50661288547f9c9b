#include "content/kit/surface_kit.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/render/textures.h"
#include "game/shooter/layers_and_surfaces.h"

namespace kit {

void RegisterSurfaceAssets() {
  int i = 0;
  for (const Brassfire::Surface& s : Brassfire::kSurfaces) {
    bl::Color base = bl::Color::Hex(s.colour);
    bl::Color dark = bl::Color::Lerp(base, bl::Color::Black(), 0.18f);
    // Soft stripes: a surface reads as a surface, and the strips tell apart.
    bl::Textures::Register(bl::Textures::Stripes(std::string(s.texture), {base, dark, base, dark, base, dark}, i % 2 == 0));
    bl::Textures::Register(bl::Textures::Disc(std::string(s.decal), bl::Color::Lerp(dark, bl::Color::Black(), 0.6f), 0));
    // Harder floors click brighter; soft ones thud.
    float smoothing = 0.2f + 0.12f * static_cast<float>(i);
    for (size_t k = 0; k < s.stepClips.size(); ++k)
      bl::AudioClips::Register(bl::AudioClips::Noise(std::string(s.stepClips[k]), 0.1f + 0.02f * static_cast<float>(k),
                                                     30, smoothing, 0.5f));
    ++i;
  }
}

}  // namespace kit

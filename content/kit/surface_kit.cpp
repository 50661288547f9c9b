#include "content/kit/surface_kit.h"

#include <string>

#include "content/kit/shooter_media.h"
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
    ++i;
  }
  RegisterShooterMedia();  // the decals and step clips, with the shooter's other sounds and pictures
}

}  // namespace kit

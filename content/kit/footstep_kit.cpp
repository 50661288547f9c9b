/*
 * Turns the surface table into shared footstep data, one group per surface in table order.
 */
#include "content/kit/footstep_kit.h"

#include <string>

#include "engine/render/textures.h"
#include "game/shooter/layers_and_surfaces.h"

namespace kit {

std::shared_ptr<const Brassfire::FootsetpData> SurfaceFootsteps() {
  auto data = std::make_shared<Brassfire::FootsetpData>();
  for (const Brassfire::Surface& s : Brassfire::kSurfaces) {
    // The reference is used only within this pass, before the next emplace_back can move the
    // groups.
    Brassfire::TextureType& type = data->textureTypes.emplace_back();
    type.name = std::string(s.name);
    if (const bl::Texture* t = bl::Textures::Find(s.texture)) type.textures.push_back(t);
    for (std::string_view clip : s.stepClips) type.footstepSounds.emplace_back(clip);
  }
  return data;
}

}  // namespace kit

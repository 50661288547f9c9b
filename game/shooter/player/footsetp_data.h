// The footstep table: which step clips go with which ground textures.
//
//   TextureType   one group: a name (for people reading the table), the
//                 textures that sound alike and the clips to pick from
//   FootsetpData  the shared table, its groups in the order they are tried
//
// Textures are the very texture objects the renderers and terrains show, so
// a group matches a surface by identity, not by a name that looks alike.
#pragma once

#include <string>
#include <vector>

namespace bl {
struct Texture;
}

namespace Brassfire {

struct TextureType {
  std::string name;
  std::vector<const bl::Texture*> textures;
  std::vector<std::string> footstepSounds;  // clip names
};

struct FootsetpData {
  std::vector<TextureType> textureTypes;
};

}  // namespace Brassfire

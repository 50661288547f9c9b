#include "content/build_list.h"

#include "content/scenes/scenes.h"

namespace content {

std::vector<bl::SceneEntry> BuildList() {
  return {
      {"Init", BuildInit},
  };
}

}  // namespace content

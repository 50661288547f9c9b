#include "engine/core/core.h"
#include "content/scenes/scenes.h"

namespace content {

// The first scene of a run; the ad initialiser lands here.
void BuildInit(bl::Scene& /*scene*/) {
  bl::GameObject::Create("Main Camera")->tag = "MainCamera";
}

}  // namespace content

#include "game/framework/auto_loader.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/framework/application_manager.h"
#include "game/framework/tween_manager.h"

namespace Korvel::Core {

namespace {

struct Initializer {
  void (*initialize)();
  void (*shutdown)();  // may be null
};

// Every IAutoLoadable of the game's code, in the order they start.
const std::array<Initializer, 2> kInitializers{{
    {&ApplicationManagerLoader::Initialize, nullptr},
    {&TweenManager::Initialize, &TweenManager::Shutdown},
}};

// Present on a runtime once the initialisers have run for it.
class AutoLoaded : public bl::Module {
 public:
  ~AutoLoaded() override {
    for (const Initializer& i : kInitializers)
      if (i.shutdown) i.shutdown();
  }
};

}  // namespace

void ApplicationManagerLoader::Initialize() {
  bl::GameObject* object = bl::GameObject::Create("ApplicationManager");
  object->AddComponent<ApplicationManager>();
}

void AutoLoader::LoadAutoLoadableObjects() {
  bl::Runtime& rt = bl::Runtime::Current();
  if (rt.GetModule<AutoLoaded>()) return;
  rt.AddModule<AutoLoaded>();
  for (const Initializer& i : kInitializers) i.initialize();
}

}  // namespace Korvel::Core

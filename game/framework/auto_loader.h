// Start-up initialisers of the shooter layer's framework.
//
// AutoLoader::LoadAutoLoadableObjects runs at app start-up (from the game's
// set-up, before the first scene loads) and calls each initialiser of its
// list once per runtime: the persistent ApplicationManager object and the
// tween settings. When the runtime ends, the initialisers' static
// subscriptions are taken back, so the next runtime of the same process
// (tests, in-process runs) starts clean.
#pragma once

namespace Korvel::Core {

// Marks a type whose static Initialize() belongs in the start-up list.
struct IAutoLoadable {};

class ApplicationManagerLoader : public IAutoLoadable {
 public:
  // Creates the object "ApplicationManager" with its one component.
  static void Initialize();
};

class AutoLoader {
 public:
  static void LoadAutoLoadableObjects();
};

}  // namespace Korvel::Core

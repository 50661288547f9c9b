#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

// A startup overlay: shows `Loading_Startup`, builds one copy of the template
// at the origin after 5 s, and hides the overlay 2 s later.
class S : public bl::Component {
 public:
  bl::ObjectTemplate Template;
  bl::GameObject* Loading_Startup = nullptr;

  void OnStart() override;

 private:
  bl::Routine Delay_Startup();
};

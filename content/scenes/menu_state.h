// Buttons that show the state they choose: of a group, the chosen one is lit
// and ticked, the others dimmed (the settings' sound, music and control
// scheme, the parking level's scheme buttons).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace bl {
class Image;
}

namespace content {

class ChoiceHighlight : public bl::Component {
 public:
  struct Choice {
    bl::Image* image = nullptr;    // the button's own picture
    bl::GameObject* tick = nullptr;
    std::function<bool()> isChosen;
  };
  std::vector<Choice> choices;
  bl::Color chosen = bl::Color::Hex(0x2fbf63);
  bl::Color idle = bl::Color::Hex(0x33405a);

  // Adds a tick to `button` (an object with an Image) and makes it a choice.
  void Add(bl::GameObject* button, std::function<bool()> isChosen);
  void OnEnable() override { OnFrame(); }
  void OnFrame() override;
};

}  // namespace content

// Menu pieces that show the state they stand for: a group of choice buttons
// with the chosen one lit (the settings, the parking level's schemes), a
// picture struck through while its switch is off, the player's profile card,
// and the mark on a finished level's tile.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace bl {
class Image;
class Text;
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

// A picture of a switch: bright while on, dimmed and struck through while off.
class StatePicture : public bl::Component {
 public:
  bl::Image* image = nullptr;
  bl::GameObject* slash = nullptr;
  std::function<bool()> isOn;
  void OnEnable() override { OnFrame(); }
  void OnFrame() override;
};

// The profile as stored: avatar, its frame, flag and name. Any piece may be
// left out; a stored index with no picture shows picture 0.
class ProfileCard : public bl::Component {
 public:
  bl::Image* avatar = nullptr;
  bl::Image* frame = nullptr;
  bl::Image* flag = nullptr;
  bl::Text* name = nullptr;
  int avatars = 8, frames = 4, flags = 8;
  void OnEnable() override { OnFrame(); }
  void OnFrame() override;
  // "prefix_N" for a stored index N in 0..count-1, else "prefix_0".
  static std::string Picture(const char* prefix, int stored, int count);
};

// Shows `mark` while the level behind a list tile has been finished (its
// unlock key holds 1).
class FinishedMark : public bl::Component {
 public:
  std::string key;
  bl::GameObject* mark = nullptr;
  void OnEnable() override { OnFrame(); }
  void OnFrame() override;
};

}  // namespace content

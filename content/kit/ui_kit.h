// Builders for menu and HUD content: canvases, panels, labels, buttons,
// images and inputs. Positions are in reference pixels (1280x720) relative
// to an anchor point of the parent (0..1 each way, (0.5, 0.5) the centre).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace bl {
class Button;
class Image;
class InputField;
class Text;
}  // namespace bl

namespace kit {

inline constexpr bl::Vector2 kCentre{0.5f, 0.5f};
inline constexpr bl::Vector2 kTop{0.5f, 1.0f};
inline constexpr bl::Vector2 kBottom{0.5f, 0.0f};
inline constexpr bl::Vector2 kTopLeft{0.0f, 1.0f};
inline constexpr bl::Vector2 kTopRight{1.0f, 1.0f};
inline constexpr bl::Vector2 kBottomLeft{0.0f, 0.0f};
inline constexpr bl::Vector2 kBottomRight{1.0f, 0.0f};
inline constexpr bl::Vector2 kRight{1.0f, 0.5f};

// The main camera of a menu scene, clearing to `background`.
bl::GameObject* MenuCamera(bl::Color background);
// A screen canvas scaled from 1280x720.
bl::GameObject* Canvas(const std::string& name, int sortOrder = 0, bl::GameObject* parent = nullptr);
// A rectangle filling its parent, with a background image (alpha 0: none).
bl::GameObject* Panel(bl::GameObject* parent, const std::string& name, bl::Color background = bl::Color::Clear());
// A rectangle of `size` whose centre sits at `pos` from the anchor point.
bl::GameObject* Rect(bl::GameObject* parent, const std::string& name, bl::Vector2 anchor, bl::Vector2 pos,
                     bl::Vector2 size);
bl::Text* Label(bl::GameObject* parent, const std::string& name, const std::string& text, bl::Vector2 anchor,
                bl::Vector2 pos, bl::Vector2 size, float fontSize = 28, bl::Color color = bl::Color::White());
bl::Image* Picture(bl::GameObject* parent, const std::string& name, const std::string& sprite, bl::Vector2 anchor,
                   bl::Vector2 pos, bl::Vector2 size, bl::Color color = bl::Color::White());
// A button named after its operation, with a caption.
bl::Button* MakeButton(bl::GameObject* parent, const std::string& name, const std::string& caption,
                       bl::Vector2 anchor, bl::Vector2 pos, bl::Vector2 size, std::function<void()> onClick,
                       bl::Color color = bl::Color::Hex(0x2d6cdf));
// A picture and a text after it, left to right in a row of `size`.
bl::Text* IconLabel(bl::GameObject* parent, const std::string& name, const std::string& sprite,
                    const std::string& text, bl::Vector2 anchor, bl::Vector2 pos, bl::Vector2 size,
                    float fontSize = 28, bl::Color color = bl::Color::White());
// What a completed level earned, centred on `pos` from the panel's centre:
// one (picture, text) pair each, "Reward_0", "Reward_1", ...
void RewardLine(bl::GameObject* panel, const std::vector<std::pair<std::string, std::string>>& items,
                bl::Vector2 pos = {0, 115});
inline const bl::Color kGoldText = bl::Color::Hex(0xffd34d);

// Keys that press the first reachable of the buttons at `paths` (object
// paths from a root of the scene); see bl::ShortcutKeys. A path that names
// no button is logged.
struct KeyBinding {
  std::vector<std::string> keys;
  std::vector<std::string> paths;
  bool notWhileTyping = false;
};
void DesktopKeys(const std::vector<KeyBinding>& bindings);
bl::InputField* Input(bl::GameObject* parent, const std::string& name, const std::string& hint, bl::Vector2 anchor,
                      bl::Vector2 pos, bl::Vector2 size);

}  // namespace kit

// Widgets of the shooter's screens, in the ui_kit's coordinates.
//
//   ScaleButton  a captioned button of the shooter layer (shrinks while pressed)
//   CheckBox     a toggle: a box with a tick while on
//   SliderBar    a slider drawn as a track, a fill and its value in figures
//   SliderFill   keeps a slider's fill and figures in step with its value
//   ProgressBar  a track with a horizontally filled bar over it
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace bl {
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace bl

namespace Korvel::UI {
class ButtonScale;
}

namespace kit {

Korvel::UI::ButtonScale* ScaleButton(bl::GameObject* parent, const std::string& name, const std::string& caption,
                                     bl::Vector2 anchor, bl::Vector2 pos, bl::Vector2 size,
                                     std::function<void()> onClick, bl::Color color = bl::Color::Hex(0x2d6cdf));
bl::Toggle* CheckBox(bl::GameObject* parent, const std::string& name, bl::Vector2 anchor, bl::Vector2 pos,
                     float size, std::function<void()> onChanged);
bl::Slider* SliderBar(bl::GameObject* parent, const std::string& name, bl::Vector2 anchor, bl::Vector2 pos,
                      bl::Vector2 size, float min, float max, std::function<void()> onChanged);
// The track's filled image (its fill amount is the progress).
bl::Image* ProgressBar(bl::GameObject* parent, const std::string& name, bl::Vector2 anchor, bl::Vector2 pos,
                       bl::Vector2 size);

class SliderFill : public bl::Component {
 public:
  bl::Slider* slider = nullptr;
  bl::Image* fill = nullptr;
  bl::Text* figures = nullptr;  // the value, whole
  void OnEnable() override { OnFrame(); }
  void OnFrame() override;
};

}  // namespace kit

// BaseText: a text of the shooter UI with its own tweens.
//
// TweenText types the new text in: after a fraction p of the duration the
// first p of its characters show.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "engine/tween/tween.h"
#include "game/framework/base.h"

namespace bl {
class Text;
}

namespace Korvel::UI {

class BaseText : public Core::Base {
 public:
  bl::Text* textComponent = nullptr;  // found when created

  void OnCreate() override;

  void SetText(std::string_view text);
  void SetText(int value);
  bl::Tween TweenColor(bl::Color to, float duration);
  bl::Tween TweenFade(float to, float duration);
  bl::Tween TweenText(std::string to, float duration);
  bl::Text* GetTextComponent() const { return textComponent; }
};

}  // namespace Korvel::UI

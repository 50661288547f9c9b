// Graphics: what a UI object shows and what pointers can hit.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bl {

struct Texture;
class UiRect;

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Pointers hit this graphic (and bubble up from it) only when set.
  bool hitTest = true;

  float Alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  UiRect* Rect() const;

  void OnEnable() override;
  void OnDisable() override;
};

class Image : public Graphic {
 public:
  enum class Fill { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };
  Fill fill = Fill::None;

  // An unknown name logs one error line; the image then draws nothing.
  void SetSprite(std::string name);
  const std::string& Sprite() const { return sprite_; }
  const Texture* SpriteTexture() const { return texture_; }
  // True when a sprite was named but is unknown.
  bool MissingSprite() const { return !sprite_.empty() && !texture_; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

 private:
  std::string sprite_;
  const Texture* texture_ = nullptr;
  float fillAmount_ = 1;
};

class Text : public Graphic {
 public:
  enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
  std::string text;
  float fontSize = 24;
  Align alignment = Align::Center;
  Text() { hitTest = false; }
};

}  // namespace bl

#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/render/textures.h"
#include "engine/ui/ui_rect.h"

namespace bl {

UiRect* Graphic::Rect() const { return UiRect::Of(gameObject); }

void Graphic::OnEnable() {
  if (UiRect* r = Rect()) r->graphic = this;
}
void Graphic::OnDisable() {
  if (UiRect* r = Rect(); r && r->graphic == this) r->graphic = nullptr;
}

void Image::SetSprite(std::string name) {
  // Scripts set the same picture every frame: only a new name is resolved
  // (and a missing one logged); a missing one is looked up again quietly.
  if (name == sprite_ && !sprite_.empty()) {
    if (!texture_) texture_ = Textures::Find(sprite_);
    return;
  }
  sprite_ = std::move(name);
  texture_ = Textures::Resolve(sprite_, gameObject ? gameObject->Path() : std::string("an image"));
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

}  // namespace bl

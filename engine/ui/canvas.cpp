/*
 * Sizes screen canvases to the screen and answers subtree questions by walking parent transforms.
 * ScaleFactor feeds Refresh, which runs on enable and can be repeated, as it writes only values
 * that differ. Enabling also registers the canvas with the UI system, if there is one.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace bl {

namespace {
uint64_t g_canvasOrder = 0;
}

float Canvas::ScaleFactor() const {
  if (!scaleWithScreen) return constantScale > 0 ? constantScale : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // Blending in log2 space averages ratios evenly: at 2560x720 against 1280x720, lw is 1 and lh 0,
  // so match 0.5 gives about 1.41.
  float lw = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
  float lh = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
  return std::exp2(Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(match)));
}

UiRect* Canvas::Rect() const { return UiRect::Of(gameObject); }

void Canvas::Refresh() {
  UiRect* r = Rect();
  if (mode != Mode::Screen || !r) return;
  float s = ScaleFactor();
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  // Size is divided by the scale applied below, so the scaled rectangle spans exactly w by h
  // pixels.
  Vector2 size{w / s, h / s};
  if (r->Pivot() != Vector2{0.5f, 0.5f}) r->SetPivot({0.5f, 0.5f});
  if (r->Size() != size) r->SetSize(size);
  Vector3 centre{w * 0.5f, h * 0.5f, 0};
  if (transform->LocalPosition() != centre) transform->SetLocalPosition(centre);
  if (transform->LocalScale() != Vector3{s, s, s}) transform->SetLocalScale({s, s, s});
}

Canvas* Canvas::Of(const GameObject* o) {
  for (const Transform* t = o ? &o->transform : nullptr; t; t = t->Parent())
    if (Canvas* c = t->gameObject->GetComponent<Canvas>()) return c;
  return nullptr;
}

void Canvas::OnEnable() {
  // Enabling again takes a new, higher number.
  order = ++g_canvasOrder;
  if (UiSystem* u = Ui::System()) RegisterIn(u->canvases, this, true);
  Refresh();
}
void Canvas::OnDisable() {
  if (UiSystem* u = Ui::System()) RegisterIn(u->canvases, this, false);
}

void AlphaGroup::OnEnable() {
  if (UiRect* r = UiRect::Of(gameObject)) r->group = this;
}
void AlphaGroup::OnDisable() {
  // Clears the link only if it is still this group's, leaving another group's in place.
  if (UiRect* r = UiRect::Of(gameObject); r && r->group == this) r->group = nullptr;
}

float GroupAlpha(const GameObject* o) {
  float a = 1;
  // Starts at the object itself and multiplies: two nested groups at 0.5 give 0.25; null gives 1.
  for (const Transform* t = o ? &o->transform : nullptr; t; t = t->Parent())
    if (auto* g = t->gameObject->GetComponent<AlphaGroup>(); g && g->Enabled()) a *= g->alpha;
  return a;
}

bool GroupsInteractable(const GameObject* o) {
  for (const Transform* t = o ? &o->transform : nullptr; t; t = t->Parent())
    if (auto* g = t->gameObject->GetComponent<AlphaGroup>(); g && g->Enabled() && !g->interactable) return false;
  return true;
}

}  // namespace bl

/*
 * Computes rectangles on demand from anchors, pivot and sizeDelta; no result is cached. LocalRect
 * asks the parent for its rectangle, and so on up the tree until an object without one supplies a
 * zero rectangle. Changes to anchors, pivot or size go through Relayout, which records anchored
 * positions, applies the change and writes the positions back.
 */
#include "engine/ui/ui_rect.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

#include <utility>
#include <vector>

namespace bl {

namespace {

// Covers the whole subtree, since resizing a parent can resize stretched children and so shift the
// reference points further down. Parents are listed before their children.
void CollectAnchored(const GameObject* o, std::vector<std::pair<UiRect*, Vector2>>& out) {
  for (Transform* c : o->transform.Children()) {
    if (UiRect* r = UiRect::Of(c->gameObject)) out.emplace_back(r, r->AnchoredPosition());
    CollectAnchored(c->gameObject, out);
  }
}

}  // namespace

void UiRect::OnEnable() {
  // Components added before the rectangle announce themselves here.
  for (const auto& c : gameObject->Components()) {
    if (!c->Enabled()) continue;
    if (!graphic) graphic = dynamic_cast<Graphic*>(c.get());
    if (!group) group = dynamic_cast<AlphaGroup*>(c.get());
  }
}

UiRect* UiRect::ParentRect() const {
  Transform* p = transform ? transform->Parent() : nullptr;
  return p ? Of(p->gameObject) : nullptr;
}

Rect UiRect::ParentLocalRect() const {
  UiRect* p = ParentRect();
  return p ? p->LocalRect() : Rect{};
}

Rect UiRect::LocalRect() const { return LocalRectIn(ParentLocalRect()); }

Vector2 UiRect::Size() const {
  Rect r = LocalRect();
  return {r.width, r.height};
}

Vector2 UiRect::AnchorReference(const Rect& parent) const {
  // The pivot picks a point between the anchors. With anchors 0 to 1 and pivot 0.5, a is 0.5; a
  // parent at x -100 with width 200 then gives reference 0.
  Vector2 a = anchorMin_ + Vector2{(anchorMax_.x - anchorMin_.x) * pivot_.x, (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {parent.x + parent.width * a.x, parent.y + parent.height * a.y};
}

Vector2 UiRect::AnchoredPosition() const {
  Vector3 p = transform->LocalPosition();
  return Vector2{p.x, p.y} - AnchorReference(ParentLocalRect());
}

void UiRect::SetAnchoredPosition(Vector2 p) {
  Vector2 ref = AnchorReference(ParentLocalRect());
  Vector3 lp = transform->LocalPosition();
  transform->SetLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
}

template <class F>
void UiRect::Relayout(F&& change) {
  // Anchored positions are derived from the layout values, so they must be read before change()
  // runs.
  Vector2 own = AnchoredPosition();
  std::vector<std::pair<UiRect*, Vector2>> kept;
  CollectAnchored(gameObject, kept);
  change();
  SetAnchoredPosition(own);
  for (auto& [r, p] : kept) r->SetAnchoredPosition(p);
}

void UiRect::SetAnchors(Vector2 min, Vector2 max) {
  Relayout([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void UiRect::SetPivot(Vector2 pivot) {
  Relayout([&] { pivot_ = pivot; });
}
void UiRect::SetSizeDelta(Vector2 delta) {
  Relayout([&] { sizeDelta_ = delta; });
}
void UiRect::SetSize(Vector2 size) {
  Rect parent = ParentLocalRect();
  // Solves LocalRectIn for sizeDelta: with a parent 400 wide, anchors 0.25 to 0.75 and a wanted
  // width of 300, the delta is 300 - 200 = 100.
  SetSizeDelta({size.x - parent.width * (anchorMax_.x - anchorMin_.x),
                size.y - parent.height * (anchorMax_.y - anchorMin_.y)});
}

void UiRect::GetWorldCorners(Vector3 out[4]) const {
  Rect r = LocalRect();
  Matrix4x4 m = transform->LocalToWorld();
  out[0] = m.MultiplyPoint3x4({r.x, r.y, 0});
  out[1] = m.MultiplyPoint3x4({r.x, r.y + r.height, 0});
  out[2] = m.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0});
  out[3] = m.MultiplyPoint3x4({r.x + r.width, r.y, 0});
}

}  // namespace bl

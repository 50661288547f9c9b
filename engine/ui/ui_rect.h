// UiRect: the rectangle of a UI object inside its parent's rectangle.
//
// The rectangle's corners follow the anchors (fractions of the parent
// rectangle) plus sizeDelta; the pivot (fractions of the own rectangle) is the
// object's transform origin. The anchored position is the pivot's offset
// from the anchor reference point; the transform's local position is the
// truth and is moved when anchors, pivot or a parent's size change, so the
// anchored position stays put.
#pragma once

#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace bl {

class Graphic;
class AlphaGroup;

class UiRect final : public Component {
 public:
  Vector2 AnchorMin() const { return anchorMin_; }
  Vector2 AnchorMax() const { return anchorMax_; }
  Vector2 Pivot() const { return pivot_; }
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 pivot);
  void SetSizeDelta(Vector2 delta);
  // Sets sizeDelta so the rectangle is exactly this size.
  void SetSize(Vector2 size);
  Vector2 Size() const;

  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);

  // Own rectangle in local space (the pivot at the origin).
  Rect LocalRect() const;
  // Same, given the parent's local rectangle (saves walking up the tree).
  Rect LocalRectIn(const Rect& parent) const {
    float w = parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
  }
  // World corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 out[4]) const;

  // The UiRect of an object, without a dynamic cast (hot path).
  static UiRect* Of(const GameObject* o) {
    if (!o) return nullptr;
    for (const auto& c : o->Components()) {
      const Component& component = *c;
      if (typeid(component) == typeid(UiRect)) return static_cast<UiRect*>(c.get());
    }
    return nullptr;
  }
  // The parent object's rectangle, or null.
  UiRect* ParentRect() const;

  void OnEnable() override;

  // Filled by the components on the same object while they are enabled.
  Graphic* graphic = nullptr;
  AlphaGroup* group = nullptr;

 private:
  // Changes layout values while children keep their anchored positions.
  template <class F>
  void Relayout(F&& change);
  Vector2 AnchorReference(const Rect& parent) const;
  Rect ParentLocalRect() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
};

}  // namespace bl

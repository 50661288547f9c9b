// Canvas: the root of a UI tree; AlphaGroup: alpha and input for a subtree.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bl {

class UiRect;

class Canvas : public Component {
 public:
  enum class Mode { Screen, World };
  Mode mode = Mode::Screen;
  // Higher draws later, on top; screen canvases always draw over world ones.
  int sortOrder = 0;
  // Scale with the screen: the reference resolution fits by width (match 0)
  // or height (match 1) or in between; otherwise constantScale.
  bool scaleWithScreen = true;
  Vector2 referenceResolution{1280, 720};
  float match = 0.5f;
  float constantScale = 1;

  float ScaleFactor() const;
  // Fits a screen canvas's rectangle to the screen (the UI system calls it
  // when the screen size changes and each frame cheaply).
  void Refresh();
  UiRect* Rect() const;
  // The canvas an object's UI belongs to (the nearest in its parents), or null.
  static Canvas* Of(const GameObject* o);
  // Registration order, for stable draw order.
  uint64_t order = 0;

  void OnEnable() override;
  void OnDisable() override;
};

class AlphaGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  // Off: nothing in the subtree is hit by pointers.
  bool blocksHits = true;

  void OnEnable() override;
  void OnDisable() override;
};

// Alpha of an object's UI after every enabled group above it.
float GroupAlpha(const GameObject* o);
// False when an enabled group above (or on) the object is not interactable.
bool GroupsInteractable(const GameObject* o);

}  // namespace bl

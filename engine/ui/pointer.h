// Pointer events: what a UI object hears from mice and touches.
//
// An event goes to the top-most hit-testable graphic under the pointer (in
// draw order) and bubbles up to the first object with a handler for it:
// up and drag go to the handlers found under the press; click follows an
// up over the same click handler as the down; enter and exit follow the
// hovered object and its parents.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bl {

class Camera;
class GameObject;

enum PointerKind : uint32_t {
  kPointerDown = 1,
  kPointerUp = 2,
  kPointerClick = 4,
  kPointerDrag = 8,
  kPointerEnter = 16,
  kPointerExit = 32,
};

struct PointerEvent {
  int pointerId = 0;
  Vector2 position;       // screen pixels
  Vector2 delta;          // since this pointer's last event
  Vector2 pressPosition;
  Camera* camera = nullptr;  // null for screen canvases
  GameObject* hit = nullptr;    // object of the graphic under the pointer
  GameObject* press = nullptr;  // object that took the press
};

// Mixed into a component: which events it takes, and the handlers.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual uint32_t PointerMask() const = 0;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnPointerDrag(const PointerEvent&) {}
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
};

// Callbacks set by scene content; takes the events that have one.
class PointerCallbacks : public Component, public PointerHandler {
 public:
  using Fn = std::function<void(const PointerEvent&)>;
  Fn onDown, onUp, onClick, onDrag, onEnter, onExit;
  uint32_t PointerMask() const override;
  void OnPointerDown(const PointerEvent& e) override { if (onDown) onDown(e); }
  void OnPointerUp(const PointerEvent& e) override { if (onUp) onUp(e); }
  void OnPointerClick(const PointerEvent& e) override { if (onClick) onClick(e); }
  void OnPointerDrag(const PointerEvent& e) override { if (onDrag) onDrag(e); }
  void OnPointerEnter(const PointerEvent& e) override { if (onEnter) onEnter(e); }
  void OnPointerExit(const PointerEvent& e) override { if (onExit) onExit(e); }
};

}  // namespace bl

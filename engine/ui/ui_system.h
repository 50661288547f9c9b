// UiSystem: canvases, hit testing, pointer event delivery and UI drawing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/pointer.h"

namespace bl {

class Canvas;
class Graphic;
class InputField;
class UiRect;

class UiSystem : public Module, public PointerListener, public DrawSource {
 public:
  UiSystem();
  void OnModuleAdded(Module& added) override;
  void OnStage(Stage stage) override;
  void OnPointer(const PointerSample& sample) override;
  void CollectDraws(RenderFrame& frame) override;

  // Delivers a pointer event now (the input layer calls these through OnPointer).
  void PointerDown(int id, Vector2 position);
  void PointerMove(int id, Vector2 position);
  void PointerUp(int id, Vector2 position, bool cancelled = false);

  // The top-most hit-testable graphic under a screen point, or null.
  Graphic* Raycast(Vector2 screen);
  // Every UI graphic under the point that could be hit, top-most first.
  std::vector<Graphic*> RaycastAll(Vector2 screen);

  std::vector<Canvas*> canvases;  // kept by Canvas::OnEnable / OnDisable
  Ref<InputField> focused;

 private:
  struct Pointer {
    int id = 0;
    bool pressed = false;
    Vector2 position, pressPosition;
    Ref<GameObject> press, up, click, drag;
    std::vector<Ref<GameObject>> hover;
  };
  Pointer& Get(int id);
  void UpdateHover(Pointer& p, GameObject* hit, const PointerEvent& e);
  // Active root canvases in draw order (kept in a reused list).
  const std::vector<Canvas*>& RootCanvases();
  void Link();
  std::vector<std::unique_ptr<Pointer>> pointers_;
  std::vector<Canvas*> roots_;
  bool linked_ = false;
};

class Ui {
 public:
  // Converts a screen point into the rectangle's local coordinates (pivot at
  // the origin). False when it cannot: the rectangle is on no active canvas,
  // is scaled to nothing, or (world canvases) the camera ray misses its plane.
  static bool ScreenPointToLocal(const UiRect* rect, Vector2 screen, const Camera* camera, Vector2& local);
  // The screen point of a rectangle's centre; false when it is not on a canvas
  // or (world canvases) no camera sees it.
  static bool ScreenCenter(const UiRect* rect, Vector2& screen);
  static Graphic* Raycast(Vector2 screen);
  static UiSystem* System() { return Runtime::Get<UiSystem>(); }
  // A new object on the "UI" layer under `parent` with a rectangle whose
  // bottom-left corner sits at `position` from the parent's bottom-left corner.
  static GameObject* CreateRect(std::string name, GameObject* parent, Vector2 position, Vector2 size);
  // Adds a rectangle to an object unless it has one.
  static UiRect* EnsureRect(GameObject* o);
};

// Objects on the "UI" layer count as UI (their sequences run in real time).
bool IsUiObject(const GameObject* o);

}  // namespace bl

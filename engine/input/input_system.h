// Input state of one runtime and the static API that feeds and reads it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/key.h"
#include "engine/math/math.h"

namespace bl {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int id = 0;
  Vector2 position;
  Vector2 delta;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerSample {
  int id = 0;
  PointerPhase phase = PointerPhase::Move;
  Vector2 position;
};

class PointerListener {
 public:
  virtual ~PointerListener() = default;
  virtual void OnPointer(const PointerSample& sample) = 0;
};

// The module: holds the state; the static Input API works on it.
class InputSystem : public Module {
 public:
  void OnStage(Stage stage) override;
  void AddPointerListener(PointerListener* l) { listeners_.push_back(l); }

 private:
  friend class Input;
  struct Button {
    bool held = false;
    int64_t downFrame = -1;
    int64_t upFrame = -1;
  };
  struct TouchState {
    Touch touch;
    int64_t beganFrame = -1, movedFrame = -1, endedFrame = -1;
    Vector2 frameStart;  // position at the start of the last frame it moved in
  };
  struct Axis {
    float value = 0;
    int64_t frame = -1;
  };
  void Notify(const PointerSample& s);
  void Press(Button& b, bool down, int64_t frame);

  std::array<Button, kKeyCount> keys_{};
  std::array<Button, 3> mouse_{};
  Vector2 mousePosition_;
  Vector2 mouseDelta_;
  int64_t mouseDeltaFrame_ = -1;
  float wheel_ = 0;
  int64_t wheelFrame_ = -1;
  std::string text_;
  int64_t textFrame_ = -1;
  std::vector<TouchState> touches_;
  Axis horizontal_, vertical_;
  Vector3 tilt_{0, 0, -1};
  bool cursorLocked_ = false;
  bool cursorVisible_ = true;
  bool mousePointerDown_ = false;    // the left button's press reached the pointer listeners
  bool mousePositionKnown_ = false;  // a position has been fed
  std::vector<PointerListener*> listeners_;
  std::vector<std::string> unknownAxes_;
};

class Input {
 public:
  static constexpr int kMousePointer = -1;

  // Feeding (window and script runner).
  static void FeedKey(Key key, bool down);
  // Logs an error and returns false for an unknown key name.
  static bool FeedKey(std::string_view name, bool down);
  static void FeedMouseButton(int button, bool down);
  static void FeedMouseMove(Vector2 position);
  static void FeedMouseDelta(Vector2 delta);
  static void FeedWheel(float delta);
  static void FeedText(std::string_view utf8);
  static void FeedPointerDown(int id, Vector2 position);
  static void FeedPointerMove(int id, Vector2 position);
  static void FeedPointerUp(int id, Vector2 position);
  static void FeedTilt(Vector3 gravity);
  // Losing focus releases every key, button and touch, then tells the app.
  static void FeedFocus(bool focused);

  // Reading.
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static bool GetKey(std::string_view name) { return GetKey(KeyFromName(name)); }
  static bool GetKeyDown(std::string_view name) { return GetKeyDown(KeyFromName(name)); }
  static bool GetKeyUp(std::string_view name) { return GetKeyUp(KeyFromName(name)); }
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition();
  static Vector2 MouseDelta();
  static float Wheel();
  static std::string_view InputString();
  static std::vector<Touch> Touches();
  static int TouchCount() { return static_cast<int>(Touches().size()); }
  // "Horizontal", "Vertical": move towards the pressed side at 3 units/s,
  // back to 0 at once when released or reversed. "Mouse X"/"Mouse Y": delta x 0.1.
  static float GetAxis(std::string_view name);
  // -1, 0 or 1 for the key axes; the unscaled mouse axes.
  static float GetAxisRaw(std::string_view name);
  static Vector3 Tilt();

  static void SetCursorLocked(bool locked);
  static bool CursorLocked();
  static void SetCursorVisible(bool visible);
  static bool CursorVisible();

 private:
  static InputSystem* S() { return Runtime::Get<InputSystem>(); }
};

}  // namespace bl

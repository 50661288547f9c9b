/*
 * Stores fed input with the frame it belongs to, and answers reads by comparing that stamp with
 * the current frame. Feeds stamp frameCount + 1, so one-frame values such as key downs, mouse
 * delta, wheel and text expire by themselves when the count moves on, with no reset pass. Pointer
 * feeds update the touch or mouse state first and then notify the listeners at once. When S()
 * gives null, reads return neutral values.
 */
#include "engine/input/input_system.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/log.h"

namespace bl {

namespace {

// Axis units per second: a held key reaches full deflection in a third of a second.
constexpr float kAxisRate = 3.0f;
constexpr float kMouseAxisScale = 0.1f;

// A feed counts for the frame about to run (or running its input stage).
int64_t FeedFrame() { return Runtime::Current().time.frameCount + 1; }
int64_t Frame() { return Runtime::Current().time.frameCount; }

}  // namespace

void InputSystem::OnStage(Stage stage) {
  if (stage == Stage::FrameEnd) {
    // Axes step once a frame: on their first read, or here if nobody read them.
    Input::GetAxis("Horizontal");
    Input::GetAxis("Vertical");
    return;
  }
  if (stage != Stage::Input) return;
  // Touches that ended in an earlier frame are gone.
  int64_t frame = Frame();
  // A touch that ended last frame had to stay in the list until now, so that Touches could report
  // it as Ended.
  std::erase_if(touches_, [frame](const TouchState& t) { return t.endedFrame >= 0 && t.endedFrame <= frame; });
}

void InputSystem::Notify(const PointerSample& s) {
  for (PointerListener* l : listeners_) l->OnPointer(s);
}

void InputSystem::Press(Button& b, bool down, int64_t frame) {
  // Repeats change nothing, so a held key doesn't count as pressed again. Down and up within one
  // frame leave both stamps, and GetKeyDown and GetKeyUp are then both true while GetKey is false.
  if (b.held == down) return;
  b.held = down;
  (down ? b.downFrame : b.upFrame) = frame;
}

// --- feeding ---

void Input::FeedKey(Key key, bool down) {
  InputSystem* s = S();
  int i = static_cast<int>(key);
  if (!s || i <= 0 || i >= kKeyCount) return;
  s->Press(s->keys_[i], down, FeedFrame());
  if (!down) return;
  // Runs for repeated downs too, unlike the stamp in Press, so key repeat keeps deleting.
  if (key == Key::Backspace) FeedText("\b");
  if (key == Key::Return) FeedText("\n");
}

bool Input::FeedKey(std::string_view name, bool down) {
  Key k = KeyFromName(name);
  if (k == Key::None) {
    Log::Error("Unknown key name \"" + std::string(name) + "\"");
    return false;
  }
  FeedKey(k, down);
  return true;
}

void Input::FeedMouseButton(int button, bool down) {
  InputSystem* s = S();
  if (!s || button < 0 || button >= static_cast<int>(s->mouse_.size())) return;
  bool was = s->mouse_[button].held;
  s->Press(s->mouse_[button], down, FeedFrame());
  // Only the left button works the on-screen controls, and only with the
  // cursor free: a locked cursor sits at a stale spot it never shows, so its
  // clicks (firing) must not press what lies there. A press made free is
  // still released after a lock.
  if (button != 0 || was == down) return;
  if (down && s->cursorLocked_) return;
  // A press swallowed by the lock gets no Up either, so listeners hear the two in pairs.
  if (!down && !s->mousePointerDown_) return;
  s->mousePointerDown_ = down;
  s->Notify({kMousePointer, down ? PointerPhase::Down : PointerPhase::Up, s->mousePosition_});
}

void Input::FeedMouseDelta(Vector2 delta) {
  InputSystem* s = S();
  if (!s) return;
  int64_t f = FeedFrame();
  // The first feed for a new frame starts from zero and later ones add up: (3, 0) and (2, 1) give
  // (5, 1).
  if (s->mouseDeltaFrame_ != f) s->mouseDelta_ = {};
  s->mouseDeltaFrame_ = f;
  s->mouseDelta_ += delta;
}

void Input::FeedMouseMove(Vector2 position) {
  InputSystem* s = S();
  if (!s) return;
  // The first position the mouse reports is where it is, not a move from
  // the corner: it would swing the view at start.
  if (s->mousePositionKnown_) FeedMouseDelta(position - s->mousePosition_);
  s->mousePositionKnown_ = true;
  s->mousePosition_ = position;
  s->Notify({kMousePointer, PointerPhase::Move, position});
}

void Input::FeedWheel(float delta) {
  InputSystem* s = S();
  if (!s) return;
  int64_t f = FeedFrame();
  if (s->wheelFrame_ != f) s->wheel_ = 0;
  s->wheelFrame_ = f;
  s->wheel_ += delta;
}

void Input::FeedText(std::string_view utf8) {
  InputSystem* s = S();
  if (!s) return;
  int64_t f = FeedFrame();
  if (s->textFrame_ != f) s->text_.clear();
  s->textFrame_ = f;
  s->text_ += utf8;
}

void Input::FeedPointerDown(int id, Vector2 position) {
  InputSystem* s = S();
  if (!s) return;
  int64_t f = FeedFrame();
  // An id that comes back replaces its old touch, even one that ended this frame, so an id is in
  // the list at most once.
  std::erase_if(s->touches_, [id](const InputSystem::TouchState& t) { return t.touch.id == id; });
  InputSystem::TouchState t;
  t.touch = {id, position, {}, TouchPhase::Began};
  t.beganFrame = f;
  t.frameStart = position;
  s->touches_.push_back(t);
  s->Notify({id, PointerPhase::Down, position});
}

void Input::FeedPointerMove(int id, Vector2 position) {
  InputSystem* s = S();
  if (!s) return;
  int64_t f = FeedFrame();
  for (auto& t : s->touches_) {
    if (t.touch.id != id || t.endedFrame >= 0) continue;
    // Only the first move of a frame sets the start, so 10 to 14 to 19 gives a delta of 9.
    if (t.movedFrame != f) t.frameStart = t.touch.position;
    t.movedFrame = f;
    t.touch.position = position;
  }
  s->Notify({id, PointerPhase::Move, position});
}

void Input::FeedPointerUp(int id, Vector2 position) {
  InputSystem* s = S();
  if (!s) return;
  bool known = false;
  for (auto& t : s->touches_)
    if (t.touch.id == id && t.endedFrame < 0) known = true;
  if (!known) return;  // an up without a down is dropped
  for (const auto& t : s->touches_)
    if (t.touch.id == id && t.endedFrame < 0 && t.touch.position != position) {
      // The last stretch counts as a move, so listeners get the final position before the Up. It
      // must come before endedFrame is set, as FeedPointerMove skips ended touches.
      FeedPointerMove(id, position);
      break;
    }
  for (auto& t : s->touches_)
    if (t.touch.id == id && t.endedFrame < 0) t.endedFrame = FeedFrame();
  s->Notify({id, PointerPhase::Up, position});
}

void Input::FeedTilt(Vector3 gravity) {
  if (InputSystem* s = S()) s->tilt_ = gravity;
}

void Input::FeedFocus(bool focused) {
  InputSystem* s = S();
  if (s && !focused) {
    // Releases what is held, as the real up events may go to another window and a key would then
    // stay down.
    for (int i = 1; i < kKeyCount; ++i)
      if (s->keys_[i].held) FeedKey(static_cast<Key>(i), false);
    for (int b = 0; b < static_cast<int>(s->mouse_.size()); ++b)
      if (s->mouse_[b].held) FeedMouseButton(b, false);
    // Walks a copy, since a listener may feed input while it is notified and so change touches_.
    std::vector<InputSystem::TouchState> live = s->touches_;
    for (const auto& t : live)
      if (t.endedFrame < 0) {
        for (auto& u : s->touches_)
          if (u.touch.id == t.touch.id) u.endedFrame = FeedFrame();
        s->Notify({t.touch.id, PointerPhase::Cancel, t.touch.position});
      }
  }
  App::NotifyFocus(focused);
}

// --- reading ---

bool Input::GetKey(Key key) {
  InputSystem* s = S();
  int i = static_cast<int>(key);
  return s && i > 0 && i < kKeyCount && s->keys_[i].held;
}
bool Input::GetKeyDown(Key key) {
  InputSystem* s = S();
  int i = static_cast<int>(key);
  return s && i > 0 && i < kKeyCount && s->keys_[i].downFrame == Frame();
}
bool Input::GetKeyUp(Key key) {
  InputSystem* s = S();
  int i = static_cast<int>(key);
  return s && i > 0 && i < kKeyCount && s->keys_[i].upFrame == Frame();
}
bool Input::GetMouseButton(int b) {
  InputSystem* s = S();
  return s && b >= 0 && b < 3 && s->mouse_[b].held;
}
bool Input::GetMouseButtonDown(int b) {
  InputSystem* s = S();
  return s && b >= 0 && b < 3 && s->mouse_[b].downFrame == Frame();
}
bool Input::GetMouseButtonUp(int b) {
  InputSystem* s = S();
  return s && b >= 0 && b < 3 && s->mouse_[b].upFrame == Frame();
}
Vector2 Input::MousePosition() {
  InputSystem* s = S();
  return s ? s->mousePosition_ : Vector2{};
}
Vector2 Input::MouseDelta() {
  InputSystem* s = S();
  // An old delta stays stored; the stamp is what makes it read as zero.
  return s && s->mouseDeltaFrame_ == Frame() ? s->mouseDelta_ : Vector2{};
}
float Input::Wheel() {
  InputSystem* s = S();
  return s && s->wheelFrame_ == Frame() ? s->wheel_ : 0.0f;
}
std::string_view Input::InputString() {
  InputSystem* s = S();
  // The view points into text_, so it holds only until the next FeedText; copy it to keep it.
  return s && s->textFrame_ == Frame() ? std::string_view(s->text_) : std::string_view();
}

std::vector<Touch> Input::Touches() {
  std::vector<Touch> out;
  InputSystem* s = S();
  if (!s) return out;
  int64_t f = Frame();
  for (const auto& t : s->touches_) {
    if (t.beganFrame > f) continue;  // fed for the next frame
    Touch touch = t.touch;
    // Tested first, so a tap that begins and ends in one frame shows once, as Ended, and not as
    // Began.
    if (t.endedFrame >= 0 && t.endedFrame <= f) {
      touch.phase = TouchPhase::Ended;
    } else if (t.beganFrame == f) {
      touch.phase = TouchPhase::Began;
    } else if (t.movedFrame == f) {
      touch.phase = TouchPhase::Moved;
    } else {
      touch.phase = TouchPhase::Stationary;
    }
    // A touch has no delta in the frame it began, even if it moved.
    touch.delta = t.movedFrame == f && t.beganFrame != f ? t.touch.position - t.frameStart : Vector2{};
    out.push_back(touch);
  }
  return out;
}

float Input::GetAxisRaw(std::string_view name) {
  auto side = [](Key pos1, Key pos2, Key neg1, Key neg2) {
    float v = 0;
    if (GetKey(pos1) || GetKey(pos2)) v += 1;
    if (GetKey(neg1) || GetKey(neg2)) v -= 1;
    return v;
  };
  if (name == "Horizontal") return side(Key::D, Key::Right, Key::A, Key::Left);
  if (name == "Vertical") return side(Key::W, Key::Up, Key::S, Key::Down);
  if (name == "Mouse X") return MouseDelta().x;
  if (name == "Mouse Y") return MouseDelta().y;
  InputSystem* s = S();
  // Each unknown name is logged once, or a read in every frame would flood the log.
  if (s && std::find(s->unknownAxes_.begin(), s->unknownAxes_.end(), name) == s->unknownAxes_.end()) {
    s->unknownAxes_.emplace_back(name);
    Log::Error("Unknown input axis \"" + std::string(name) + "\"");
  }
  return 0;
}

float Input::GetAxis(std::string_view name) {
  if (name == "Mouse X" || name == "Mouse Y") return GetAxisRaw(name) * kMouseAxisScale;
  InputSystem* s = S();
  InputSystem::Axis* axis = !s ? nullptr : name == "Horizontal" ? &s->horizontal_ : name == "Vertical" ? &s->vertical_ : nullptr;
  if (!axis) return GetAxisRaw(name);
  // Steps once per frame, on the first read of that frame (or at its end).
  int64_t f = Frame();
  if (axis->frame != f) {
    axis->frame = f;
    float target = GetAxisRaw(name);
    // Release or reversal drops to 0 at once: 0.6 with the opposite key held starts from 0 toward
    // -1 in the same frame, and doesn't first work its way back.
    if (target == 0 || (axis->value != 0 && Mathf::Sign(axis->value) != Mathf::Sign(target))) axis->value = 0;
    // Unscaled time keeps the axes working while game time is paused. At 0.05 s a frame the step
    // is 0.15, so full deflection takes seven frames.
    if (target != 0)
      axis->value = Mathf::MoveTowards(axis->value, target, kAxisRate * Runtime::Current().time.unscaledDeltaTime);
  }
  return axis->value;
}

Vector3 Input::Tilt() {
  InputSystem* s = S();
  return s ? s->tilt_ : Vector3{0, 0, -1};
}

// The flag also decides whether FeedMouseButton passes left presses on to listeners; a press
// already passed on still gets its Up.
void Input::SetCursorLocked(bool locked) {
  if (InputSystem* s = S()) s->cursorLocked_ = locked;
}
bool Input::CursorLocked() {
  InputSystem* s = S();
  return s && s->cursorLocked_;
}
void Input::SetCursorVisible(bool visible) {
  if (InputSystem* s = S()) s->cursorVisible_ = visible;
}
bool Input::CursorVisible() {
  InputSystem* s = S();
  return !s || s->cursorVisible_;
}

}  // namespace bl

// Script actions that reach the input layer: keys, mouse, pointers and clicks.
#include <algorithm>
#include <string>
#include <vector>

#include "apps/bluelight/runner.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace app {

namespace {

// The finger a scripted click uses, apart from the script's own pointer ids.
constexpr int kClickPointer = 99;

bool IsUnder(const bl::GameObject* o, const bl::GameObject* root) {
  for (const bl::Transform* t = o ? &o->transform : nullptr; t; t = t->Parent())
    if (t->gameObject == root) return true;
  return false;
}

// Where a finger would tap `o`, and why the tap would not reach it ("" when
// it would). No spot at all when the target is not on the screen.
std::string WhyNoReaction(bl::GameObject* o, bl::Vector2& centre, bool& spot) {
  spot = false;
  if (!o->ActiveInHierarchy()) return "it is hidden (inactive)";
  bl::UiRect* rect = bl::UiRect::Of(o);
  if (!rect) return "it is not a UI element";
  bl::Canvas* canvas = bl::Canvas::Of(o);
  if (!canvas || !canvas->IsActiveAndEnabled()) return "its canvas is disabled";
  if (!bl::Ui::ScreenCenter(rect, centre)) return "it is not on the screen";
  spot = true;
  bl::UiSystem* ui = bl::Ui::System();
  std::vector<bl::Graphic*> under = ui ? ui->RaycastAll(centre) : std::vector<bl::Graphic*>{};
  bool takes = std::any_of(under.begin(), under.end(), [o](bl::Graphic* g) { return IsUnder(g->gameObject, o); });
  if (!takes) return "it takes no pointers at its centre (hit-test flag off)";
  if (!IsUnder(under.front()->gameObject, o)) return "it is covered by " + under.front()->gameObject->Path();
  if (auto* b = o->GetComponent<bl::Button>(); b && !b->IsInteractable()) return "it is not interactable";
  if (auto* t = o->GetComponent<bl::Toggle>(); t && !(t->interactable && bl::GroupsInteractable(o)))
    return "it is not interactable";
  return "";
}

// Mouse moves spread over time. Each input stage feeds the share of every
// move that is due by then (the first share in the frame after the move
// starts), so a move ends exactly where (or as far as) the script said,
// whatever the frame time. The script's own clock is unscaled,
// so the mouse still moves while the game is paused.
//   motion (dx, dy): deltas only, as a locked cursor reports them; moves add up;
//   position (x, y): the cursor glides there from where it is; its motion
//   counts as mouse motion too; a new position move replaces an unfinished one.
class ScriptMouse : public bl::Module {
 public:
  void Start(const ScriptAction& a) {
    Move m;
    m.relative = a.relative;
    m.start = Now();
    m.over = a.over;
    m.from = bl::Input::MousePosition();
    m.to = {a.x, a.y};
    if (!m.relative) std::erase_if(moves_, [](const Move& o) { return !o.relative; });
    moves_.push_back(m);
    Advance();
  }
  void OnStage(bl::Stage stage) override {
    if (stage == bl::Stage::Input) Advance();
  }

 private:
  struct Move {
    bool relative = false;
    double start = 0, over = 0;
    bl::Vector2 from, to;  // a motion's total is `to`
    double done = 0;       // share fed so far, 0..1
  };
  static double Now() { return bl::Runtime::Current().time.unscaledTime; }
  void Advance() {
    double now = Now();
    for (Move& m : moves_) {
      // The slack keeps the last share from slipping a frame on rounding.
      double elapsed = now - m.start;
      double share = elapsed + 1e-9 >= m.over ? 1.0 : std::max(0.0, elapsed / m.over);
      if (share <= m.done) continue;
      if (m.relative) {
        bl::Input::FeedMouseDelta(m.to * static_cast<float>(share - m.done));
      } else {
        bl::Input::FeedMouseMove(m.from + (m.to - m.from) * static_cast<float>(share));
      }
      m.done = share;
    }
    std::erase_if(moves_, [](const Move& m) { return m.done >= 1; });
  }
  std::vector<Move> moves_;
};

void MouseMove(const ScriptAction& a) {
  bl::Runtime& rt = bl::Runtime::Current();
  ScriptMouse* mouse = rt.GetModule<ScriptMouse>();
  if (!mouse) mouse = &rt.AddModule<ScriptMouse>();
  mouse->Start(a);
}

void Click(const ScriptAction& a) {
  std::string where = "Script line " + std::to_string(a.line) + ": click " + a.target + ": ";
  std::string why;
  bl::GameObject* o = FindTarget(a.target, why);
  if (!o) {
    bl::Log::Error(where + why);
    bl::Trace::Emit("click", {{"target", a.target}, {"reacted", false}, {"why", why}});
    return;
  }
  bl::Vector2 centre;
  bool spot = false;
  std::string reason = WhyNoReaction(o, centre, spot);
  if (spot) {
    // A finger taps the spot, whatever is there.
    bl::Input::FeedPointerDown(kClickPointer, centre);
    bl::Input::FeedPointerUp(kClickPointer, centre);
  }
  if (!reason.empty()) bl::Log::Warning(where + reason + "; nothing reacted");
  bl::Trace::Emit("click", {{"target", a.target}, {"path", o->Path()}, {"reacted", reason.empty()}, {"why", reason}});
}

}  // namespace

std::string WhyNoTap(bl::GameObject* o) {
  bl::Vector2 centre;
  bool spot = false;
  return WhyNoReaction(o, centre, spot);
}

KeyNameCheck KnownKeyName() {
  return [](std::string_view name) { return bl::KeyFromName(name) != bl::Key::None || bl::MouseButtonFromName(name) >= 0; };
}

void ApplyInputAction(const ScriptAction& a) {
  const std::string& d = a.action;
  if (d == "key_down" || d == "key_up") {
    bool down = d == "key_down";
    if (int b = bl::MouseButtonFromName(a.key); b >= 0)
      bl::Input::FeedMouseButton(b, down);
    else
      bl::Input::FeedKey(a.key, down);
  } else if (d == "mouse_move") {
    MouseMove(a);
  } else if (d == "mouse_down" || d == "mouse_up") {
    if (a.hasPosition) bl::Input::FeedMouseMove({a.x, a.y});
    bl::Input::FeedMouseButton(a.button, d == "mouse_down");
  } else if (d == "pointer_down") {
    bl::Input::FeedPointerDown(a.pointerId, {a.x, a.y});
  } else if (d == "pointer_up") {
    bl::Input::FeedPointerUp(a.pointerId, {a.x, a.y});
  } else if (d == "drag") {
    bl::Input::FeedPointerMove(a.pointerId, {a.x, a.y});
  } else if (d == "tilt") {
    bl::Input::FeedTilt({a.x, a.y, a.z});
  } else if (d == "click") {
    Click(a);
  } else {
    bl::Log::Error("Script line " + std::to_string(a.line) + ": unknown action \"" + d + "\"");
  }
}

}  // namespace app

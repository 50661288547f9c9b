/*
 * Gives components short calls for delays, tweens and sequences that work alike on UI and world
 * objects. Position goes through the UI rect where there is one and the transform otherwise; fade
 * and colour act on an image or text of the same object. What Sequence builds is kept in
 * `sequences`, where it can be found or killed by id, and is killed when the component is
 * disabled. Tweens returned singly are not in that list.
 */
#include "game/framework/base.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace Korvel::Core {

namespace {

bl::Routine DelayTimer(float delay, std::function<void()> action, bool realTime) {
  // The first check is made at once; the action runs on the first frame at
  // which the remaining time is below zero.
  float remaining = delay;
  while (remaining >= 0) {
    // Subtracted before the wait, so the current frame counts. A delay of 0.03 at 0.016 s a frame
    // goes to 0.014, then -0.002, and the action runs after two waits. A delay of 0 still waits
    // one frame, a negative one none. With the time scale at 0, a timer that is not in real time
    // stands still.
    remaining -= realTime ? bl::Time::UnscaledDeltaTime() : bl::Time::DeltaTime();
    co_await bl::NextFrame();
  }
  action();
}

}  // namespace

void Base::Activate() { gameObject->SetActive(true); }
void Base::Deactivate() { gameObject->SetActive(false); }

bl::RoutineId Base::DelayAction(float delay, std::function<void()> action, bool timeIndependent) {
  return StartRoutine(DelayTimer(delay, std::move(action), timeIndependent));
}

// Called before the list is added to or searched, so finished sequences do not pile up or match an
// id.
void Base::DropFinished() {
  std::erase_if(sequences, [](const bl::Sequence& s) { return !s.Alive(); });
}

bl::Sequence Base::Sequence(std::initializer_list<bl::TweenRef> tweens) {
  DropFinished();
  bl::Sequence s = bl::Tweens::Current().NewSequence();
  for (const bl::TweenRef& t : tweens) s.Then(t);
  // UI sequences run on real time, so they keep moving while the time scale is 0.
  if (bl::IsUiObject(gameObject)) s.RealTime();
  s.Bind(this);
  sequences.push_back(s);
  return s;
}

void Base::KillSequence(std::string_view id, bool complete) {
  // Copied: completing a sequence may run calls that register new ones.
  std::vector<bl::Sequence> registered = sequences;
  // Newest first. The copied handles refer to the same sequences, so killing through them also
  // ends the listed ones, which DropFinished then removes. A sequence registered by a completion
  // call is not in the copy and survives, even with the same id.
  for (auto it = registered.rbegin(); it != registered.rend(); ++it)
    if (it->Alive() && it->GetId() == id) it->Kill(complete);
  DropFinished();
}

void Base::KillSequences(bool complete) {
  std::vector<bl::Sequence> registered;
  // The swap empties the member first, so sequences registered by completion calls land in a fresh
  // list and are not killed here.
  registered.swap(sequences);
  for (auto it = registered.rbegin(); it != registered.rend(); ++it) it->Kill(complete);
}

bool Base::ContainsSequence(std::string_view id) {
  DropFinished();
  for (const bl::Sequence& s : sequences)
    if (s.GetId() == id) return true;
  return false;
}

// Neither this nor OnFinish registers its sequence, so KillSequences does not reach it through the
// list.
bl::Sequence Base::Delay(float delay) { return bl::Tweens::Current().NewSequence().Wait(delay); }

bl::Sequence Base::OnFinish(std::function<void()> tweenCallback) {
  return bl::Tweens::Current().NewSequence().Call(std::move(tweenCallback));
}

// ---- position and rotation ---------------------------------------------------

bl::Vector3 Base::GetPosition() const {
  // For a UI object this is the anchored position with z = 0, not a world position.
  if (bl::UiRect* rect = bl::UiRect::Of(gameObject)) {
    bl::Vector2 p = rect->AnchoredPosition();
    return {p.x, p.y, 0};
  }
  return transform->Position();
}

// On a UI object z is dropped.
void Base::SetPosition(bl::Vector3 position) {
  if (bl::UiRect* rect = bl::UiRect::Of(gameObject))
    rect->SetAnchoredPosition({position.x, position.y});
  else
    transform->SetPosition(position);
}

void Base::SetPositionX(float x) {
  bl::Vector3 p = GetPosition();
  p.x = x;
  SetPosition(p);
}

void Base::SetRotation(bl::Quaternion rotation) { transform->SetRotation(rotation); }
void Base::SetRotation(bl::Vector3 eulerAngles) { transform->SetEulerAngles(eulerAngles); }

bl::Tween Base::Move(bl::Vector3 endValue, float duration) {
  bl::Tweens& tweens = bl::Tweens::Current();
  if (bl::UiRect::Of(gameObject) == nullptr) return tweens.Move(*transform, endValue, duration);
  // Driven through GetPosition and SetPosition so the anchored position moves. Bound to this
  // component because the lambdas capture it.
  return tweens
      .Drive<bl::Vector3>([this] { return GetPosition(); }, [this](bl::Vector3 p) { SetPosition(p); }, endValue,
                          duration)
      .Bind(this);
}

bl::Tween Base::Rotate(bl::Quaternion endValue, float duration) {
  return bl::Tweens::Current().Rotate(*transform, endValue, duration);
}
bl::Tween Base::Rotate(bl::Vector3 endEulerAngles, float duration) {
  return Rotate(bl::Quaternion::Euler(endEulerAngles), duration);
}

// ---- fade and colour ----------------------------------------------------------

bl::Graphic* Base::FadeTarget(const char* operation) {
  // With both present the image wins and the text is left as it is.
  if (auto* image = gameObject->GetComponent<bl::Image>()) return image;
  if (auto* text = gameObject->GetComponent<bl::Text>()) return text;
  bl::Log::Error(std::string(operation) + " on " + Describe() + ": the object has neither an image nor a text");
  return nullptr;
}

bl::Tween Base::Fade(float endValue, float duration) {
  bl::Graphic* g = FadeTarget("Fade");
  // Callers get an empty tween when there is no target; FadeTarget has logged the error.
  if (!g) return {};
  return bl::Tweens::Current()
      .Drive<float>([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, endValue, duration)
      .Bind(g);
}

void Base::SetFade(float fade) {
  if (bl::Graphic* g = FadeTarget("SetFade")) g->SetAlpha(fade);
}

float Base::GetFade() {
  bl::Graphic* g = FadeTarget("GetFade");
  // The 0 for a missing target looks the same as full transparency; the log tells them apart.
  return g ? g->Alpha() : 0.0f;
}

bl::Tween Base::Color(bl::Color endValue, float duration) {
  bl::Graphic* g = FadeTarget("Color");
  if (!g) return {};
  return bl::Tweens::Current()
      .Drive<bl::Color>([g] { return g->color; }, [g](bl::Color c) { g->color = c; }, endValue, duration)
      .Bind(g);
}

bl::Color Base::GetColor() {
  bl::Graphic* g = FadeTarget("GetColor");
  return g ? g->color : bl::Color::Clear();
}

// Cut off without completing, so tweened values stay where they were at that moment.
void Base::OnDisable() { KillSequences(false); }

}  // namespace Korvel::Core

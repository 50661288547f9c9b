// Component: a behaviour attached to a GameObject.
//
// Lifecycle, in the order the runtime calls it:
//   Validate     once, before OnCreate: when the creation batch that made it
//                ends (active or not; every check of the batch runs before
//                any of its OnCreate), else just before its OnCreate. The
//                place for checking editor values: correct them and log
//                one line per correction.
//   OnCreate     once, when its object is first active in the hierarchy
//   OnEnable     each time it becomes enabled and active
//   OnStart      once, just before its first OnFrame
//   OnPhysicsStep / OnFrame / OnAfterFrame   per fixed step / frame
//   OnTriggerEnter/Exit, OnContactEnter/Exit after each physics step
//   OnDisable    each time it stops being enabled and active
//   OnDestroy    once, when it is destroyed (only if it was created)
// An exception escaping any of these is logged with the object and the
// component, and the frame goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace bl {

class GameObject;
class Transform;
class Collider;
struct Contact;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool Started() const { return started_; }
  bool Created() const { return created_; }

  virtual void Validate() {}
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnPhysicsStep() {}
  virtual void OnFrame() {}
  virtual void OnAfterFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnContactEnter(const Contact& /*contact*/) {}
  virtual void OnContactExit(const Contact& /*contact*/) {}
  virtual void OnAppFocus(bool /*focused*/) {}
  virtual void OnAppPause(bool /*paused*/) {}

  // Routines owned by this component (see routine.h).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  // Routines still running (stopped ones are freed at their next suspension).
  int RoutineCount() const;

  // Delayed calls by name; cancelling by name cancels every pending call of it.
  uint64_t CallLater(std::string name, double seconds, std::function<void()> fn, bool realTime = false);
  void CancelCall(uint64_t handle);
  void CancelCalls(const std::string& name);
  bool IsCallPending(const std::string& name) const;

  template <class T>
  T* GetComponent() const;

  // Readable class name for logs ("Game_PLay").
  std::string TypeName() const;
  // "object path/TypeName", used in error lines.
  std::string Describe() const;

 private:
  friend class Runtime;
  friend class GameObject;
  // Per-frame callbacks a component type overrides; the frame calls only those.
  enum Wants : uint8_t { kPhysicsStep = 1, kFrame = 2, kAfterFrame = 4 };
  template <class T>
  static constexpr uint8_t WantsOf();
  uint8_t wants_ = kPhysicsStep | kFrame | kAfterFrame;
  bool dispatched_ = false;  // in the runtime's per-callback lists
  uint64_t order_ = 0;       // registration order, the order callbacks go in
  bool enabled_ = true;
  bool validated_ = false;
  bool created_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool pendingStart_ = false;
  bool pendingActivation_ = false;
  bool retired_ = false;  // the runtime has let go of it; freed with its object
  int registryIndex_ = -1;
  RoutineState* routines_ = nullptr;  // the first it owns; the rest are linked from it
};

namespace detail {
// True when T leaves the callback to Component: name lookup finds the base's
// own. An override, even a private one (the test then fails), counts as wanted.
#define BL_INHERITS_CALLBACK(Name)                                                                   \
  template <class T, class = void>                                                                   \
  struct Inherits##Name : std::false_type {};                                                        \
  template <class T>                                                                                 \
  struct Inherits##Name<T, std::enable_if_t<std::is_same_v<decltype(&T::Name), void (Component::*)()>>> \
      : std::true_type {};
BL_INHERITS_CALLBACK(OnPhysicsStep)
BL_INHERITS_CALLBACK(OnFrame)
BL_INHERITS_CALLBACK(OnAfterFrame)
#undef BL_INHERITS_CALLBACK
}  // namespace detail

template <class T>
constexpr uint8_t Component::WantsOf() {
  return (detail::InheritsOnPhysicsStep<T>::value ? 0 : kPhysicsStep) | (detail::InheritsOnFrame<T>::value ? 0 : kFrame) |
         (detail::InheritsOnAfterFrame<T>::value ? 0 : kAfterFrame);
}

}  // namespace bl

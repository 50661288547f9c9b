/*
 * Implements the part of a component that leans on the runtime: switching it on and off, its
 * routines, its delayed calls and its name for logs. The component keeps the flags and the head of
 * its routine list, while the runtime does the activating, scheduling and cancelling. Routine and
 * delayed call functions fetch the current runtime without checking for one; SetEnabled does
 * check.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace bl {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without a runtime, or on an inactive or dying object, only the flag changes and no activation
  // or deactivation is requested.
  if (!Runtime::Exists() || !gameObject || !gameObject->ActiveInHierarchy() || IsDestroying()) return;
  Runtime& rt = Runtime::Current();
  if (enabled)
    rt.Activate(this);
  else
    rt.Deactivate(this, false);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && created_ && gameObject && gameObject->ActiveInHierarchy() && !IsDestroying();
}

RoutineId Component::StartRoutine(Routine routine) {
  return Runtime::Current().StartRoutine(this, std::move(routine));
}
// Stopping only marks a routine; it stays listed until the runtime frees it.
void Component::StopRoutine(RoutineId id) {
  for (RoutineState* s = routines_; s; s = s->ownerNext)
    if (s->id == id.value) Runtime::Current().StopRoutine(s);
}
void Component::StopAllRoutines() {
  for (RoutineState* s = routines_; s; s = s->ownerNext) Runtime::Current().StopRoutine(s);
}

int Component::RoutineCount() const {
  int n = 0;
  // Stopped and finished routines can still be linked here, so they are skipped rather than
  // counted.
  for (const RoutineState* s = routines_; s; s = s->ownerNext) n += (s->stopped || s->done) ? 0 : 1;
  return n;
}

uint64_t Component::CallLater(std::string name, double seconds, std::function<void()> fn, bool realTime) {
  return Runtime::Current().CallLater(this, std::move(name), seconds, std::move(fn), realTime);
}
void Component::CancelCall(uint64_t handle) { Runtime::Current().CancelCall(handle); }
// Names are matched together with this component, whereas a handle alone identifies a call.
void Component::CancelCalls(const std::string& name) { Runtime::Current().CancelCalls(this, name); }
bool Component::IsCallPending(const std::string& name) const { return Runtime::Current().IsCallPending(this, name); }

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, so it must be released with free. If demangling
  // fails, the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string n = status == 0 && d ? d.get() : mangled;
  // Cuts at the last "::", so "bl::Foo" gives "Foo"; a name without a namespace is returned whole.
  size_t colon = n.rfind("::");
  return colon == std::string::npos ? n : n.substr(colon + 2);
}

std::string Component::Describe() const {
  return (gameObject ? gameObject->Path() : std::string("?")) + "/" + TypeName();
}

}  // namespace bl

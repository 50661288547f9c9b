#include "engine/core/routine.h"

#include "engine/core/runtime.h"

namespace bl {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle parent) {
  RoutineState* ps = &parent.promise();
  Handle child = Release();
  RoutineState* cs = Runtime::Current().StartChild(ps, child);
  if (cs->done || cs->stopped) return false;  // finished without waiting: go on at once
  ps->wait = WaitKind::Child;
  ps->child = cs->id;
  cs->awaiter = ps->id;
  return true;
}

}  // namespace bl

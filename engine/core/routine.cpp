#include "engine/core/routine.h"

#include "engine/core/runtime.h"

namespace bl {

namespace {

// Coroutine frames by size class (64 bytes apart, up to 4 KB): a freed frame
// goes on its class's list, threaded through its first bytes, and the next
// frame of that class takes it. The lists only ever hold what was live at
// once. Under the address sanitizer frames go straight to the heap, so a
// frame used after its end is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 64;

struct FreeFrame {
  FreeFrame* next;
};
thread_local FreeFrame* t_freeFrames[kFrameClasses] = {};

std::size_t FrameClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t k = FrameClass(size);
  if (!kPoolFrames || k >= kFrameClasses) return ::operator new(size);
  if (FreeFrame* f = t_freeFrames[k]) {
    t_freeFrames[k] = f->next;
    return f;
  }
  return ::operator new(k * kFrameGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t k = FrameClass(size);
  if (!kPoolFrames || k >= kFrameClasses) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = t_freeFrames[k];
  t_freeFrames[k] = f;
}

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
  ps->childState = cs;
  cs->awaiter = ps->id;
  cs->awaiterState = ps;
  return true;
}

}  // namespace bl

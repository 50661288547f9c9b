// Routines: timed sequences written as C++20 coroutines.
//
//   Routine Intro() {
//     co_await Seconds(2);        // scaled time; stands still at time scale 0
//     co_await RealSeconds(1);    // unscaled time
//     co_await NextFrame();
//     co_await EndOfFrame();      // after rendering, this same frame
//     co_await Until([&] { return ready; });
//     co_await Other();           // runs another routine to its end; goes on
//                                 // in the same frame that routine ends
//   }
//   StartRoutine(Intro());        // on a component; runs at once to its first wait
//
// A routine belongs to its component: destroying or deactivating the object
// stops it, and so does StopAllRoutines(). A routine that stops itself (or
// whose object goes away while it runs) is only marked stopped and freed at
// its next suspension, never while its own frame is on the stack.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

namespace bl {

class Component;
enum class WaitKind { None, Scaled, Real, NextFrame, EndOfFrame, Until, Child };

// Scheduler state of one started routine; it lives inside the coroutine frame
// (the promise), so resuming a routine touches one block of memory.
struct RoutineState {
  // Hot fields first: the scheduler reads these every frame.
  WaitKind wait = WaitKind::None;
  bool stopped = false;
  bool running = false;
  bool done = false;
  int64_t frame = 0;
  double until = 0;
  std::coroutine_handle<> handle;
  Component* owner = nullptr;
  uint64_t id = 0;
  uint64_t child = 0;
  // The routine awaiting this one, resumed the moment this one ends.
  uint64_t awaiter = 0;
  // Points into the Until awaitable, which lives in the frame while it waits.
  const std::function<bool()>* predicate = nullptr;
  std::exception_ptr error;
  // The owner's routines, linked through their states, so starting one grows no list.
  RoutineState* ownerPrev = nullptr;
  RoutineState* ownerNext = nullptr;
  // The two ends of a child wait, for the ids above; cleared when either is freed.
  RoutineState* childState = nullptr;
  RoutineState* awaiterState = nullptr;
};

class Routine {
 public:
  struct promise_type : RoutineState {
    // Frames come from free lists by size, so a level that keeps starting
    // the same sequences (a car at each traffic stop) allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool Valid() const { return static_cast<bool>(handle_); }

  // co_await on a routine: run it as a child and wait for its end.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Identifies one started routine; stays safe to use after the routine ended.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

namespace detail {
void SetWait(RoutineState* s, WaitKind kind, double value);
void SetWaitUntil(RoutineState* s, const std::function<bool()>* predicate);
}  // namespace detail

struct Seconds {
  explicit Seconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(&h.promise(), WaitKind::Scaled, seconds); }
  void await_resume() const noexcept {}
};

struct RealSeconds {
  explicit RealSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(&h.promise(), WaitKind::Real, seconds); }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { h.promise().wait = WaitKind::NextFrame; }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(&h.promise(), WaitKind::EndOfFrame, 0); }
  void await_resume() const noexcept {}
};

struct Until {
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(Routine::Handle h) { detail::SetWaitUntil(&h.promise(), &predicate); }
  void await_resume() const noexcept {}
};

}  // namespace bl

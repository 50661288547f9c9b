// Event channels of the shooter layer.
//
// A channel keeps an ordered list of handlers and calls them newest first
// over the live list: a handler may remove itself (or one that already ran)
// while the channel is being raised, and a handler added during a raise is
// first called by the next one. A handler is an (object, method) pair and
// two handlers are equal when both are the same, so `- Bind<&X::OnFoo>(this)`
// removes exactly what `+ Bind<&X::OnFoo>(this)` added.
// Raising allocates nothing, unless a trace is being written: then every
// raise first writes {"ev":"bus","name":CHANNEL,"args":[...]} (see
// detail::BusArg for how arguments appear; "args" is left out when the
// channel has none).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/trace.h"

namespace bl {
class Component;
class GameObject;
}  // namespace bl

namespace Korvel {

// One subscriber: an object and one of its methods, a free function, or a
// callable object that the caller keeps alive (its address is its identity).
template <class... Args>
class Handler {
 public:
  // Method chosen at run time; calls go through the member pointer.
  template <class T, class C>
    requires std::is_base_of_v<C, T>
  Handler(T* object, void (C::*method)(Args...))
      : object_(static_cast<C*>(object)), invoke_(&InvokeMember<C>) {
    StoreMethod(method);
  }
  Handler(void (*fn)(Args...)) : invoke_(&InvokeFree) {  // NOLINT: implicit on purpose
    std::memcpy(method_, &fn, sizeof(fn));
  }
  // Method fixed at compile time: the call is direct (what Bind<> makes).
  // Equal to the run-time form for the same object and method.
  template <auto Method, class C>
  static Handler Bound(C* object) {
    Handler h;
    h.object_ = object;
    h.invoke_ = &InvokeBound<Method, C>;
    h.StoreMethod(static_cast<void (C::*)(Args...)>(Method));
    return h;
  }
  // A lambda or functor that outlives its subscription; its address is its identity.
  template <class F>
  static Handler Of(F& callable) {
    Handler h;
    h.object_ = &callable;
    h.invoke_ = &InvokeCallable<F>;
    return h;
  }

  void Invoke(Args... args) const { invoke_(object_, method_, args...); }

  // A member pointer or function pointer is never all zero bytes, so an
  // empty method marks a callable, told apart by its type's thunk.
  bool operator==(const Handler& o) const {
    if (object_ != o.object_ || std::memcmp(method_, o.method_, kMethodBytes) != 0) return false;
    return !IsCallable() || invoke_ == o.invoke_;
  }

 private:
  static constexpr size_t kMethodBytes = 2 * sizeof(void*);
  using Thunk = void (*)(void*, const unsigned char*, Args...);
  Handler() = default;
  bool IsCallable() const {
    for (unsigned char b : method_)
      if (b) return false;
    return true;
  }

  template <class C>
  void StoreMethod(void (C::*method)(Args...)) {
    static_assert(sizeof(method) <= kMethodBytes, "member function pointer too large");
    std::memcpy(method_, &method, sizeof(method));
  }
  template <class C>
  static void InvokeMember(void* object, const unsigned char* bytes, Args... args) {
    void (C::*method)(Args...);
    std::memcpy(&method, bytes, sizeof(method));
    (static_cast<C*>(object)->*method)(args...);
  }
  template <auto Method, class C>
  static void InvokeBound(void* object, const unsigned char*, Args... args) {
    (static_cast<C*>(object)->*Method)(args...);
  }
  static void InvokeFree(void*, const unsigned char* bytes, Args... args) {
    void (*fn)(Args...);
    std::memcpy(&fn, bytes, sizeof(fn));
    fn(args...);
  }
  template <class F>
  static void InvokeCallable(void* object, const unsigned char*, Args... args) {
    (*static_cast<F*>(object))(args...);
  }

  void* object_ = nullptr;
  Thunk invoke_ = nullptr;
  alignas(void*) unsigned char method_[kMethodBytes] = {};
};
static_assert(sizeof(Handler<>) == 4 * sizeof(void*), "a handler is four words: raises walk them densely");

namespace detail {
// A raise's arguments as the trace shows them: numbers and booleans as
// they are, texts as texts, a component or a scene object as its object's
// path, no object as null. A payload of any other kind does not compile,
// and neither does raising an object channel where the object's class is
// only declared: include the class (or raise with nullptr).
inline bl::TraceScalar BusArg(bool v) { return v; }
template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
bl::TraceScalar BusArg(T v) {
  return static_cast<int64_t>(v);
}
template <class T>
  requires std::is_enum_v<T>
bl::TraceScalar BusArg(T v) {
  return static_cast<int64_t>(v);
}
template <class T>
  requires std::is_floating_point_v<T>
bl::TraceScalar BusArg(T v) {
  return static_cast<double>(v);
}
inline bl::TraceScalar BusArg(const std::string& v) { return v; }
inline bl::TraceScalar BusArg(std::string_view v) { return std::string(v); }
inline bl::TraceScalar BusArg(const char* v) { return v ? bl::TraceScalar(std::string(v)) : nullptr; }
inline bl::TraceScalar BusArg(std::nullptr_t) { return nullptr; }
bl::TraceScalar BusArg(const bl::Component* c);
bl::TraceScalar BusArg(const bl::GameObject* o);

void TraceRaise(const std::string& channel, std::vector<bl::TraceScalar> args);

template <class M>
struct MethodTraits;
template <class C, class... Args>
struct MethodTraits<void (C::*)(Args...)> {
  using Class = C;
  using HandlerType = Handler<Args...>;
};
}  // namespace detail

// The usual way to subscribe a component's method:
//   Events::PlayerDied += Bind<&GameManager::OnPlayerDied>(this);
template <auto Method, class T>
auto Bind(T* object) {
  using Traits = detail::MethodTraits<decltype(Method)>;
  static_assert(std::is_base_of_v<typename Traits::Class, T>);
  return Traits::HandlerType::template Bound<Method>(static_cast<typename Traits::Class*>(object));
}

// Base of every channel; `name` only appears in the duplicate-subscription line.
class IEvent {
 public:
  explicit IEvent(std::string eventName) : name(std::move(eventName)) {}
  virtual ~IEvent() = default;
  IEvent(const IEvent&) = delete;
  IEvent& operator=(const IEvent&) = delete;

  const std::string name;

  // Logs the duplicate as an error and returns; the subscription still happens.
  void ThrowSubscribeException() const;

  virtual int SubscriberCount() const = 0;
  // Tests only: the game never clears a channel, every subscriber removes its own.
  virtual void ClearSubscribers() = 0;
};

template <class... Args>
class Event final : public IEvent {
 public:
  using HandlerType = Handler<Args...>;

  explicit Event(std::string eventName) : IEvent(std::move(eventName)) {}

  // Subscribe: duplicate check, then append. Yields the same channel.
  Event& operator+(const HandlerType& handler) {
    DoubleSubscriptionCheck(handler);
    subscribers_.push_back(handler);
    return *this;
  }
  // Unsubscribe: removes the first equal entry, if any.
  Event& operator-(const HandlerType& handler) {
    for (size_t i = 0; i < subscribers_.size(); ++i)
      if (subscribers_[i] == handler) {
        subscribers_.erase(subscribers_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    return *this;
  }
  Event& operator+=(const HandlerType& handler) { return *this + handler; }
  Event& operator-=(const HandlerType& handler) { return *this - handler; }

  void DoubleSubscriptionCheck(const HandlerType& handler) const {
    if (Contains(handler)) ThrowSubscribeException();
  }
  bool Contains(const HandlerType& handler) const {
    for (const HandlerType& h : subscribers_)
      if (h == handler) return true;
    return false;
  }

  // Raise: newest first over the live list. A throwing handler ends the raise
  // and the exception reaches the caller. If a handler removed others that had
  // not run yet and the list shrank below the running index, the raise stops
  // rather than read past the end.
  void Call(Args... args) {
    if (bl::Trace::Enabled()) detail::TraceRaise(name, {detail::BusArg(args)...});
    Raise(args...);
  }
  // An object channel raised with no object; this form needs no complete
  // class, so a listener can be tried before the raiser's class exists.
  void Call(std::nullptr_t)
    requires(sizeof...(Args) == 1 && (std::is_pointer_v<Args> && ...))
  {
    if (bl::Trace::Enabled()) detail::TraceRaise(name, {nullptr});
    Raise(static_cast<Args>(nullptr)...);
  }

  int SubscriberCount() const override { return static_cast<int>(subscribers_.size()); }
  void ClearSubscribers() override { subscribers_.clear(); }
  const std::vector<HandlerType>& Subscribers() const { return subscribers_; }

 private:
  void Raise(Args... args) {
    int i = static_cast<int>(subscribers_.size()) - 1;
    while (i >= 0 && i < static_cast<int>(subscribers_.size())) {
      // Safe although the list may move under the call: every thunk reads
      // what it needs from the entry before it calls the handler.
      subscribers_[static_cast<size_t>(i)].Invoke(args...);
      --i;
    }
  }

  std::vector<HandlerType> subscribers_;
};

}  // namespace Korvel

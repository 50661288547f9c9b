// Object: the base of everything a script may hold on to (objects and
// components), with weak references that notice when the thing is gone.
#pragma once

#include <memory>

namespace bl {

class Object {
 public:
  Object() : alive_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::weak_ptr<char> Token() const { return alive_; }
  // True once a destroy has been requested for it or (objects) an ancestor;
  // it happens at the end of the frame.
  bool IsDestroying() const { return destroying_; }

 protected:
  friend class Runtime;
  friend class GameObject;
  bool destroying_ = false;
  // Destroy was asked for this very thing, not only for an ancestor: moving
  // it out of a dying parent does not save it.
  bool destroyRequested_ = false;

 private:
  std::shared_ptr<char> alive_;
};

// Weak reference: Get() is null once the target has been deleted.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : ptr_(p), token_(p ? p->Token() : std::weak_ptr<char>()) {}  // NOLINT: implicit on purpose
  T* Get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> token_;
};

}  // namespace bl

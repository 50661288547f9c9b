// Transform: position, rotation and scale of a GameObject relative to its parent.
//
// The world pose (matrix, position, rotation) is kept, built from the parent's
// the first time it is read after a change. A change drops the kept pose of the
// transform and everything below it, so reading an unchanged pose costs the
// same at any depth, and a change is seen at once by every child.
//
// A transform can be watched (physics watches those of its colliders and
// bodies): each time its world pose changes it is listed once in the moved
// list, until someone takes the list.
#pragma once

#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace bl {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject(owner) {}
  GameObject* const gameObject;

  Vector3 LocalPosition() const { return localPosition_; }
  Quaternion LocalRotation() const { return localRotation_; }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);
  Vector3 LocalEulerAngles() const { return localRotation_.ToEuler(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 Position() const {
    if (dirty_) Refresh();
    return worldPosition_;
  }
  Quaternion Rotation() const {
    if (dirty_) Refresh();
    return worldRotation_;
  }
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  Vector3 EulerAngles() const { return Rotation().ToEuler(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }

  Matrix4x4 LocalToWorld() const {
    if (dirty_) Refresh();
    return world_;
  }
  // Kept too, once asked for: placing a child under a still parent (traffic on
  // its path) inverts the parent's matrix once, not at every move.
  Matrix4x4 WorldToLocal() const {
    if (dirty_) Refresh();
    if (!inverseKept_) {
      worldInverse_ = world_.Inverse();
      inverseKept_ = true;
    }
    return worldInverse_;
  }
  Vector3 TransformPoint(Vector3 p) const { return LocalToWorld().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocal().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }

  void Translate(Vector3 delta, bool worldSpace = false);
  void Rotate(Vector3 euler, bool worldSpace = false);
  void LookAt(Vector3 target, Vector3 up = Vector3::Up());

  Transform* Parent() const { return parent_; }
  // Moves this object under `parent` (null: scene root). With worldPositionStays
  // the world pose is kept, otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // Null when i is out of range.
  Transform* Child(int i) const;
  const std::vector<Transform*>& Children() const { return children_; }
  // Child by name, or by "a/b/c" path below this transform.
  Transform* Find(std::string_view path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int i);
  bool IsChildOf(const Transform* other) const;

  // Bumped on every change of this transform or an ancestor's; physics uses
  // it to tell a teleport from its own write-back.
  uint64_t Version() const {
    if (dirty_) Refresh();
    return worldVersion_;
  }

  // Watching is counted: each watcher adds one and takes it back.
  void Watch() {
    ++watchers_;
    if (dirty_) ListMoved();
  }
  void Unwatch() {
    if (watchers_ > 0) --watchers_;
  }
  // The watched transforms whose world pose changed since the last call, each
  // once, their poses brought up to date (taking them is what re-arms them).
  static void TakeMoved(std::vector<Transform*>& out);
  // Bumped whenever a transform changes parent: what hangs below what.
  static uint64_t TreeEpoch();

  Transform(const Transform&) = delete;
  ~Transform();

 private:
  friend class GameObject;
  friend class Runtime;
  void Touch();
  // This transform and everything below it must rebuild their world pose.
  void MarkMoved();
  void Refresh() const;
  void ListMoved();
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t version_ = 0;
  // The kept world pose; dirty_ means it must be built again before use.
  // Invariant: below a dirty transform every transform is dirty.
  mutable bool dirty_ = true;
  mutable Matrix4x4 world_;
  mutable Vector3 worldPosition_{};
  mutable Quaternion worldRotation_{};
  mutable uint64_t worldVersion_ = 0;
  mutable Matrix4x4 worldInverse_;
  mutable bool inverseKept_ = false;  // worldInverse_ belongs to the kept pose
  int watchers_ = 0;
  int movedSlot_ = -1;  // index in the moved list, or -1
};

}  // namespace bl

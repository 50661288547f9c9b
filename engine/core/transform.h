// Transform: position, rotation and scale of a GameObject relative to its parent.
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

  Vector3 Position() const;
  Quaternion Rotation() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  Vector3 EulerAngles() const { return Rotation().ToEuler(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }

  Matrix4x4 LocalToWorld() const;
  Matrix4x4 WorldToLocal() const { return LocalToWorld().Inverse(); }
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
  uint64_t Version() const;

 private:
  friend class GameObject;
  friend class Runtime;
  void Touch();
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t version_ = 0;
};

}  // namespace bl

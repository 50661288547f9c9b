// Colliders: the shapes of the world. A collider belongs to the body on its
// own object or its nearest parent; without one it is static. Colliders follow
// their object's activation and their own enabled flag; sizes are scaled by
// the object's scale. Sizes and the trigger flag may be changed at any time;
// the world picks the change up at the next fixed step.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/types.h"

class btCollisionObject;
class btCollisionShape;
class btTriangleMesh;

namespace bl {

class Physics;
namespace phys {
struct Proxy;
bool IsMover(const Collider* c);
}

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;
  Vector3 center{};
  PhysicMaterial material;

  // The body this collider moves with (null for static colliders).
  Rigidbody* AttachedRigidbody() const { return body_; }
  // True while the collider takes part in the world.
  bool InWorld() const { return placed_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  using ShapeParams = std::array<float, 4>;
  virtual ShapeParams Params() const = 0;
  // Builds the shape for the given object scale; clamps bad sizes with one
  // error line; null when there is nothing to build.
  virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) = 0;
  virtual bool IsMover() const { return false; }
  virtual bool StaticOnly() const { return false; }
  // One error line for a bad size; returns the value to use.
  float CheckSize(float value, const char* what, float fallback) const;
  // Takes the collider out of the world and drops its shape (before data the shape uses goes).
  void LeaveWorld();

 private:
  friend class Physics;
  friend class CharacterMover;
  friend bool phys::IsMover(const Collider* c);
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // own world object (static, trigger, mover)
  std::unique_ptr<phys::Proxy> proxy_;
  Physics* physics_ = nullptr;
  Rigidbody* body_ = nullptr;  // compound child of, or trigger riding on
  bool inCompound_ = false;
  bool placed_ = false;
  bool pending_ = false;
  ShapeParams builtParams_{};
  Vector3 builtScale_{1, 1, 1};
  bool builtTrigger_ = false;
  int builtLayer_ = 0;
  uint64_t seenVersion_ = 0;
  uint64_t bodyEpoch_ = 0;  // the tree's shape when body_ was looked up
  uint64_t serial_ = 0;
};

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};

 protected:
  ShapeParams Params() const override { return {size.x, size.y, size.z, 0}; }
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  ShapeParams Params() const override { return {radius, 0, 0, 0}; }
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis: 0 x, 1 y, 2 z

 protected:
  ShapeParams Params() const override { return {radius, height, static_cast<float>(direction), 0}; }
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) override;
};

// A static triangle mesh (terrain, buildings). On a moving body it stays where
// its object is at each step and does not push.
class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  // Triangles index `vertices` three at a time; bad indices are dropped with an error line.
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<int>& Triangles() const { return triangles_; }

 protected:
  ShapeParams Params() const override { return {static_cast<float>(meshVersion_), 0, 0, 0}; }
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) override;
  bool StaticOnly() const override { return true; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  int meshVersion_ = 0;
  std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace bl

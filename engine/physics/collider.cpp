/*
 * Builds Bullet shapes from collider settings and tells the Physics world when a collider is
 * enabled, disabled or destroyed. Each MakeShape applies the object's scale, and the size fields
 * pass through CheckSize, so a bad value costs an error line rather than a broken shape. A mesh is
 * filtered triangle by triangle and yields null when nothing usable remains. The world pointer is
 * looked up in OnEnable and stays null until then, so every call through it is guarded.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"

namespace bl {

namespace {
constexpr float kMinSize = 0.001f;
}

Collider::Collider() = default;

Collider::~Collider() {
  if (physics_) physics_->ColliderDisabled(this);
}

void Collider::LeaveWorld() {
  // The world is told first, while shape_ still exists. Clearing physics_ then keeps the base
  // destructor from telling it a second time.
  if (physics_) physics_->ColliderDisabled(this);
  physics_ = nullptr;
  shape_.reset();
}

void Collider::OnEnable() {
  physics_ = Runtime::Get<Physics>();
  if (physics_) physics_->ColliderEnabled(this);
}

void Collider::OnDisable() {
  if (physics_) physics_->ColliderDisabled(this);
}

// NaN and infinity give the fallback, zero and negatives give kMinSize. A tiny positive value such
// as 0.0005 passes unchanged, so callers clamp again after scaling.
float Collider::CheckSize(float value, const char* what, float fallback) const {
  if (!std::isfinite(value)) {
    Log::Error(Describe() + ": " + what + " is not a number; using " + std::to_string(fallback));
    return fallback;
  }
  if (value <= 0) {
    Log::Error(Describe() + ": " + what + " " + std::to_string(value) + " is not positive; clamped to " +
               std::to_string(kMinSize));
    return kMinSize;
  }
  return value;
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) {
  btVector3 half(CheckSize(size.x, "size.x", 1) * scale.x * 0.5f, CheckSize(size.y, "size.y", 1) * scale.y * 0.5f,
                 CheckSize(size.z, "size.z", 1) * scale.z * 0.5f);
  // A zero or negative scale gets past CheckSize: size 2 at scale -1 gives a half extent of -1,
  // raised here to 0.0005.
  half.setMax(btVector3(kMinSize, kMinSize, kMinSize) * 0.5f);
  auto box = std::make_unique<btBoxShape>(half);
  // Thin boxes keep their real size: the margin must fit inside.
  box->setMargin(std::min(0.04f, 0.2f * static_cast<float>(half[half.minAxis()])));
  return box;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale) {
  float s = std::max({scale.x, scale.y, scale.z});
  return std::make_unique<btSphereShape>(std::max(kMinSize, CheckSize(radius, "radius", 0.5f) * s));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale) {
  int axis = direction;
  if (axis < 0 || axis > 2) {
    Log::Error(Describe() + ": direction " + std::to_string(direction) + " is not 0, 1 or 2; using 1");
    axis = 1;
  }
  float along = scale[axis];
  float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  float r = std::max(kMinSize, CheckSize(radius, "radius", 0.5f) * across);
  float h = std::max(kMinSize, CheckSize(height, "height", 2.0f) * along);
  // Height counts the caps, Bullet's capsule wants only the part between them: height 2 and radius
  // 0.5 leave 1. A height below the diameter leaves 0, a plain sphere.
  float cylinder = std::max(0.0f, h - 2 * r);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() {
  // The shape refers to the mesh; let it go first.
  LeaveWorld();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  ++meshVersion_;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vector3 scale) {
  mesh_ = std::make_unique<btTriangleMesh>();
  const int n = static_cast<int>(vertices_.size());
  int dropped = 0;
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // The range tests must come first, since they guard the vertex reads after them.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n || !vertices_[a].IsFinite() ||
        !vertices_[b].IsFinite() || !vertices_[c].IsFinite()) {
      ++dropped;
      continue;
    }
    auto v = [&](int k) { return phys::ToBt(Vector3::Scale(vertices_[k], scale)); };
    mesh_->addTriangle(v(a), v(b), v(c));
  }
  if (dropped > 0)
    Log::Error(Describe() + ": dropped " + std::to_string(dropped) + " triangles with bad vertex indices");
  if (triangles_.size() % 3 != 0) Log::Error(Describe() + ": triangle list length is not a multiple of 3");
  if (mesh_->getNumTriangles() == 0) {
    Log::Error(Describe() + ": the mesh has no triangles; the collider stays out of the world");
    return nullptr;
  }
  // The shape refers to mesh_ without copying it, so mesh_ must outlive the shape.
  return std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
}

}  // namespace bl

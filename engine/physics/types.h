// Value types shared by the physics components and queries.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace bl {

class Collider;
class GameObject;
class Rigidbody;

// Surface of a collider. Two touching surfaces use the average of their values.
struct PhysicMaterial {
  std::string name = "Default";
  float friction = 0.6f;
  float bounciness = 0.0f;
};

enum class ForceMode {
  Force,           // newtons, over the next step
  Impulse,         // newton-seconds, at once
  Acceleration,    // m/s^2 whatever the mass, over the next step
  VelocityChange,  // m/s whatever the mass, at once
};

// Whether a query reports trigger colliders.
enum class TriggerQuery { Ignore, Collide };

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // from the other collider towards this one
  float separation = 0;
};

// What a component learns about a contact. "This" is the side receiving the callback.
struct Contact {
  Collider* collider = nullptr;        // the other collider
  GameObject* gameObject = nullptr;    // the other body's object, else the other collider's
  Rigidbody* rigidbody = nullptr;      // the other body, when it has one
  Collider* thisCollider = nullptr;
  std::vector<ContactPoint> points;
  Vector3 normal;                      // of the first point
  Vector3 relativeVelocity;            // this side's velocity minus the other's
};

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;    // the collider's object
  Rigidbody* rigidbody = nullptr;
  const PhysicMaterial* material = nullptr;
};

// What a character move touched.
enum CollisionFlags : uint32_t { CollidedNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

}  // namespace bl

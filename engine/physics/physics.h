// engine/physics: the Bullet-backed world scripts move things in.
//
//   Physics          the module (rt.AddModule<bl::Physics>()): one world per
//                    loaded scene, stepped once per fixed step (0.02 s), gravity
//                    (0, -9.81, 0), layer collision matrix, static queries:
//                    Raycast / RaycastAll / Linecast / SphereCast / OverlapSphere
//   Rigidbody        mass, drag, angularDrag (v *= 1 / (1 + drag * dt) per
//                    step), kinematic, gravity, velocities, AddForce (4 modes),
//                    AddForceAtPosition, AddExplosionForce, sleeping; a
//                    kinematic body made dynamic keeps the velocity its
//                    transform had over the last frames
//   FixedJoint, HingeJoint, ConeTwistJoint: a body tied to another or to the
//                    world, with angle limits and a breaking force
//   BoxCollider, SphereCollider, CapsuleCollider, MeshCollider (static
//                    triangles): trigger flag, centre, PhysicMaterial (name,
//                    friction, bounciness); a collider belongs to the body on
//                    its object or the nearest parent, else it is static
//   CharacterMover   scripted capsule: Move(delta) slides, climbs steps,
//                    grounded flag, velocity of the last move; bodies heavier
//                    than it drive through it (with contacts); out of the
//                    world while it detects no collisions
//   WheelCollider    ray-per-wheel suspension and tyre on a car's body: motor
//                    and brake torque, steer angle, rpm, world pose
//
// Callbacks (after each step, to the components of both objects, and of the
// body's object when the collider sits on a child):
//   OnTriggerEnter/Exit(Collider* other): a trigger meets any collider that
//     has a body or is a mover; exit also when either side is disabled,
//     deactivated or destroyed while inside
//   OnContactEnter/Exit(const Contact&): other collider, its object, points,
//     normal, relative velocity
//
// Bad input: zero or negative sizes and masses are clamped with one error
// line; non-finite forces and velocities are rejected with one; a body that
// goes non-finite is put back to its last valid pose.
#pragma once

#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/types.h"
#include "engine/physics/wheel_collider.h"

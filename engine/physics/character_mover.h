// CharacterMover: an upright capsule moved by script, not by forces.
//
// Move(delta) works in three sweeps: up by the step offset (so low steps are
// climbed), along the horizontal part of delta sliding along whatever it hits
// (walkable slopes are climbed, steeper ones act as walls), then down by the
// step offset plus the downward part of delta, landing on walkable ground.
// It keeps skinWidth away from surfaces. The capsule is in the world as a
// kinematic collider: queries hit it, triggers meet it, and dynamic bodies up
// to `mass` bounce off it (it does not push them); heavier ones, a car, drive
// on through it and through the character's kinematic bodies below it (its
// animated bones), and both sides get the contact (a run-over). With
// detectCollisions off the capsule leaves the world entirely: a seated driver
// neither blocks its own car nor is found by queries; Move then goes where it
// is told.
#pragma once

#include "engine/physics/collider.h"

namespace bl {

class CharacterMover : public Collider {
 public:
  float height = 2.0f;
  float radius = 0.5f;
  float slopeLimit = 45.0f;  // degrees
  float stepOffset = 0.3f;
  float skinWidth = 0.08f;
  bool detectCollisions = true;
  float mass = 80.0f;  // kg: what a body must outweigh to drive through

  // Returns what the move touched (CollisionFlags bits).
  uint32_t Move(Vector3 delta);
  // Move at `speed` m/s for this frame, with gravity.
  uint32_t SimpleMove(Vector3 speed);

  bool IsGrounded() const { return grounded_; }
  Vector3 Velocity() const { return velocity_; }
  uint32_t Flags() const { return flags_; }

 protected:
  ShapeParams Params() const override { return {radius, height, detectCollisions ? 1.0f : 0.0f, 0}; }
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) override;
  bool IsMover() const override { return true; }

 private:
  friend class Physics;
  // Sweeps the capsule from `from` along `motion`; returns the travelled
  // fraction and the hit normal (when hit).
  bool Sweep(Vector3 from, Vector3 motion, float& fraction, Vector3& normal, Vector3* point = nullptr) const;
  Vector3 Slide(Vector3 pos, Vector3 motion, bool horizontal, uint32_t& flags) const;
  // One try at the three sweeps; false when a step up ends on ground too steep to stand on.
  bool Attempt(Vector3 start, Vector3 delta, float maxStep, Vector3& pos, uint32_t& flags, bool& grounded) const;
  bool grounded_ = false;
  Vector3 velocity_{};
  uint32_t flags_ = 0;
  float fallSpeed_ = 0;
};

}  // namespace bl

// AbstractGrenade: a hand grenade on its template, beside a rigid body.
//
//   OnReady()        taken in hand: the hand pose (local position and Euler
//                    angles) is saved and held each physics step, the body
//                    is kinematic, and the fuse starts now, not at the throw
//   Throw(velocity)  leaves the hand: detached, the body dynamic with that
//                    velocity; physics flies it
//   Fuse             currentDelay = delay, less each frame's scaled time;
//                    once it is not above 0, Explode(). Held too long, it
//                    goes off in the hand.
//   Explode()
//     1. the effect leaves the grenade, plays and goes after its duration;
//     2. the sound leaves it, plays and goes after its clip;
//     3. every collider within explosionRadius (default query layers);
//     4. each of them on a rigid body is pushed: explosionForce from the
//        grenade, falling off to nothing at explosionRadius;
//     5. AbstractImpact(those colliders): what the kind of grenade does to
//        enemies, cars and the player;
//     6. the grenade is destroyed.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

namespace bl {
class AudioSource;
class Collider;
class ParticleSystem;
class Rigidbody;
}  // namespace bl

namespace Brassfire {

class AbstractGrenade : public bl::Component {
 public:
  float delay = 5;  // fuse, seconds
  float explosionRadius = 5;
  float explosionForce = 1000;
  bl::ParticleSystem* explosionParticle = nullptr;  // a child
  bl::AudioSource* explosionSound = nullptr;        // a child

  float currentDelay = 0;
  bool isInHand = false;
  bl::Vector3 localPos{}, localRot{};

  // Negative fuse, radius or force is set to 0, one error line each.
  void Validate() override;
  void OnPhysicsStep() override;

  void OnReady();
  void Throw(bl::Vector3 velocity);
  void Explode();

 protected:
  virtual void AbstractImpact(const std::vector<bl::Collider*>& nearbyColliders) = 0;

 private:
  bl::Routine Fuse();
  void ApplyHandPose();
};

}  // namespace Brassfire

/*
 * Runs a grenade from the hand to its explosion. OnReady saves the hand pose and starts the fuse,
 * and Throw releases the body while that same fuse keeps running. When the fuse ends, Explode
 * detaches the effects, pushes nearby bodies and leaves the rest to the derived class. The
 * isInHand flag decides whether physics steps hold the pose.
 */
#include "game/shooter/player/abstract_grenade.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace Brassfire {

using bl::Vector3;

void AbstractGrenade::Validate() {
  auto atLeast0 = [this](float& v, const char* name) {
    // Written as v >= 0 so that a NaN, which fails every such comparison, is also set to 0.
    if (v >= 0) return;
    bl::Log::Error(Describe() + ": " + name + " " + std::to_string(v) + " is below 0; set to 0.");
    v = 0;
  };
  atLeast0(delay, "delay");
  atLeast0(explosionRadius, "explosionRadius");
  atLeast0(explosionForce, "explosionForce");
}

void AbstractGrenade::OnPhysicsStep() {
  if (isInHand) ApplyHandPose();
}

void AbstractGrenade::ApplyHandPose() {
  transform->SetLocalPosition(localPos);
  transform->SetLocalEulerAngles(localRot);
}

void AbstractGrenade::OnReady() {
  isInHand = true;
  // The pose is read relative to the parent, so the grenade must already be attached to the hand
  // when OnReady is called.
  localPos = transform->LocalPosition();
  localRot = transform->LocalEulerAngles();
  ApplyHandPose();
  if (auto* body = GetComponent<bl::Rigidbody>()) body->isKinematic = true;
  StartRoutine(Fuse());
}

void AbstractGrenade::Throw(Vector3 velocity) {
  // Cleared so that physics steps stop applying the hand pose. Without a parent that pose would
  // count as a world position and pull the grenade towards the origin.
  isInHand = false;
  transform->SetParent(nullptr);
  if (auto* body = GetComponent<bl::Rigidbody>()) {
    body->isKinematic = false;
    body->SetVelocity(velocity);
  }
  if (bl::Trace::Enabled()) {
    Vector3 p = transform->Position();
    bl::Trace::Emit("grenade", {{"on", "throw"}, {"x", p.x}, {"y", p.y}, {"z", p.z}, {"fuse", currentDelay}});
  }
}

bl::Routine AbstractGrenade::Fuse() {
  currentDelay = delay;
  // With a delay of 1 and frames of 0.25 s, four subtractions reach 0 and the explosion follows
  // when the routine next resumes. A delay of 0 skips the loop and explodes without waiting a
  // frame.
  while (currentDelay > 0) {
    currentDelay -= bl::Time::DeltaTime();
    co_await bl::NextFrame();
  }
  Explode();
}

void AbstractGrenade::Explode() {
  const Vector3 centre = transform->Position();
  // 1., 2. The effect and the sound outlive the grenade.
  if (explosionParticle) {
    // Detached first, because a child would be destroyed together with the grenade at the end.
    explosionParticle->transform->SetParent(nullptr);
    explosionParticle->Play();
    bl::GameObject::Destroy(explosionParticle->gameObject, explosionParticle->duration);
  }
  if (explosionSound) {
    explosionSound->transform->SetParent(nullptr);
    explosionSound->Play();
    const bl::AudioClip* clip = explosionSound->Clip();
    // Without a clip there is nothing to wait for, so the delay is 0.
    bl::GameObject::Destroy(explosionSound->gameObject, clip ? clip->Length() : 0);
  }
  // 3., 4.
  std::vector<bl::Collider*> nearby = bl::Physics::OverlapSphere(centre, explosionRadius);
  int pushed = 0;
  for (bl::Collider* c : nearby)
    if (bl::Rigidbody* body = c->AttachedRigidbody()) {
      body->AddExplosionForce(explosionForce, centre, explosionRadius);
      // Counts colliders attached to a body, not distinct bodies.
      ++pushed;
      if (bl::Trace::Enabled()) bl::Trace::Emit("grenade", {{"on", "push"}, {"object", body->gameObject->name}});
    }
  if (bl::Trace::Enabled())
    bl::Trace::Emit("grenade", {{"on", "explode"},
                                {"x", centre.x},
                                {"y", centre.y},
                                {"z", centre.z},
                                {"in_hand", isInHand},
                                {"colliders", static_cast<int>(nearby.size())},
                                {"pushed", pushed}});
  // 5., 6.
  AbstractImpact(nearby);
  // Comes last, so AbstractImpact still works with a live grenade.
  bl::GameObject::Destroy(gameObject);
}

}  // namespace Brassfire

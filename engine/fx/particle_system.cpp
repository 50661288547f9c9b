/*
 * Spawns, ages and removes particles, and hands the live ones to the renderer. Simulate does one
 * time step in a fixed order: move, drop the dead, emit, then close the cycle. Systems sit in the
 * FxSystem list while enabled, and CollectDraws reads them from there.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/textures.h"

namespace bl {

// Restarts the cycle but keeps the live particles; the burst still obeys maxParticles.
void ParticleSystem::Play() {
  playing_ = emitting_ = true;
  time_ = 0;
  pending_ = 0;
  Emit(emitter.burst);
}

void ParticleSystem::Stop() { playing_ = emitting_ = false; }

void ParticleSystem::SetTexture(std::string name) {
  textureName_ = std::move(name);
  texture_ = Textures::Resolve(textureName_, gameObject ? gameObject->Path() : std::string("a particle system"));
}

void ParticleSystem::Emit(int count) {
  if (!transform) return;
  Vector3 origin = transform->Position();
  Quaternion rot = transform->Rotation();
  float cone = Mathf::Clamp(emitter.coneAngle, 0.0f, 180.0f) * kDeg2Rad;
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, emitter.maxParticles); ++i) {
    // A direction inside the cone, spread evenly over its cap.
    float cosMax = std::cos(cone);
    // Equal steps in z cover equal areas of a sphere, so directions don't bunch at the centre; a
    // 60 degree cone draws z from 0.5 to 1.
    float z = 1.0f - random_.Value() * (1.0f - cosMax);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    float phi = random_.Value() * 2.0f * kPi;
    Vector3 dir = rot * Vector3{r * std::cos(phi), r * std::sin(phi), z};
    particles_.push_back({origin, dir * emitter.speed, 0});
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= emitter.gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removed before emission, so the dead free room under maxParticles.
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= emitter.lifetime; });
  if (emitting_) {
    time_ += dt;
    pending_ += emitter.rate * dt;
    // The fraction carries over: rate 10 at 0.016 s adds 0.16 a step, so the seventh step emits
    // one and keeps 0.12.
    int n = static_cast<int>(pending_);
    pending_ -= static_cast<float>(n);
    Emit(n);
    if (time_ >= duration) {
      if (loop) {
        // Keeps the overshoot, 1.02 s of a 1 s cycle becoming 0.02; a step spanning several cycles
        // still gives one burst.
        time_ = std::fmod(time_, std::max(duration, 1e-3f));
        Emit(emitter.burst);
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
  if (auto* f = Runtime::Get<FxSystem>()) RegisterIn(f->systems, this, true);
  if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
  if (auto* f = Runtime::Get<FxSystem>()) RegisterIn(f->systems, this, false);
  Stop();
  Clear();
}

void ParticleSystem::OnFrame() { Simulate(Time::DeltaTime()); }

FxSystem::FxSystem() = default;

void FxSystem::Link() {
  // Retried at each added module until a RenderSystem is found; linked_ keeps this from being
  // added as a source twice.
  if (linked_ || !Runtime::Exists()) return;
  if (auto* r = Runtime::Current().GetModule<RenderSystem>()) {
    r->AddDrawSource(this);
    linked_ = true;
  }
}

void FxSystem::OnModuleAdded(Module& /*added*/) { Link(); }

void FxSystem::CollectDraws(RenderFrame& frame) {
  for (ParticleSystem* s : systems) {
    if (s->MissingTexture()) continue;
    for (const auto& p : s->Particles()) {
      Color c = s->emitter.color;
      c.a *= 1.0f - p.age / std::max(s->emitter.lifetime, 1e-3f);  // fades over its life
      frame.particles.push_back({p.position, s->emitter.size, c, s->GetTexture(), LayerBit(s->gameObject->layer)});
    }
  }
}

}  // namespace bl

// ParticleSystem: emits and moves simple particles along its forward cone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/math/math.h"
#include "engine/render/render_system.h"

namespace bl {

struct Texture;

struct Emitter {
  float rate = 10;      // particles a second while emitting
  int burst = 0;        // at each start of a cycle
  float lifetime = 1;
  float speed = 2;
  float size = 0.2f;
  Color color = Color::White();
  float coneAngle = 25;  // degrees around the object's forward
  float gravity = 0;     // m/s^2 downwards
  int maxParticles = 200;
};

class ParticleSystem : public Component {
 public:
  float duration = 1;
  bool loop = true;
  bool playOnEnable = true;
  Emitter emitter;

  void Play();
  void Stop();
  void Clear() { particles_.clear(); }
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  void Emit(int count);
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // An unknown name logs one error line and the particles draw nothing.
  void SetTexture(std::string name);
  const Texture* GetTexture() const { return texture_; }
  bool MissingTexture() const { return !textureName_.empty() && !texture_; }

  struct Particle {
    Vector3 position, velocity;
    float age = 0;
  };
  const std::vector<Particle>& Particles() const { return particles_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  // Moves the system on by `dt` seconds (OnFrame does this with the frame time).
  void Simulate(float dt);

 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float pending_ = 0;
  RandomStream random_{0x2545f491u};
  std::string textureName_;
  const Texture* texture_ = nullptr;
};

class FxSystem : public Module, public DrawSource {
 public:
  FxSystem();
  void OnModuleAdded(Module& added) override;
  void CollectDraws(RenderFrame& frame) override;
  std::vector<ParticleSystem*> systems;

 private:
  void Link();
  bool linked_ = false;
};

}  // namespace bl

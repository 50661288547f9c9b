// VehicleHP: the car's one explosion.
//
// Explode() (a grenade's blast) works once: the car counts as exploded,
// its wheels are braked, and the fireball, the bang and the burnt look
// (burntLook switched on, every burntParts renderer turned burntColor)
// come where they are set. The car stays where it is and can no longer be
// got into; a second blast does nothing. What pushes the body is the
// blast's own force, not this.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bl {
class AudioSource;
class GameObject;
class MeshRenderer;
class ParticleSystem;
}  // namespace bl

namespace Brassfire {

class VehicleHP : public bl::Component {
 public:
  bl::AudioSource* explosionSound = nullptr;
  bl::ParticleSystem* explosionParticle = nullptr;
  bl::GameObject* burntLook = nullptr;  // smoke and soot, off until the blast
  std::vector<bl::MeshRenderer*> burntParts;
  bl::Color burntColor = bl::Color::Hex(0x2a2622);

  bool WasExplode = false;

  void Explode();
};

}  // namespace Brassfire

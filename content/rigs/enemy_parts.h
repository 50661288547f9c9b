// Pieces every enemy on the humanoid rig wears, whatever its kind.
//
//   AddFloatingBar  the holder of a health bar 2.25 m over the feet: a
//                   small canvas in the world with a dark back and a red
//                   horizontal fill; the enemy's bar component turns the
//                   holder to the player and sets the fill
//   AddBlood        particles 1.2 m up, played once where a bullet strikes
//   OneShot         particles that play once when told (flashes, blood)
#pragma once

#include "engine/core/game_object.h"
#include "engine/fx/particle_system.h"

namespace bl {
class Image;
}

namespace content {

struct FloatingBar {
  bl::GameObject* holder = nullptr;
  bl::Image* fill = nullptr;
};

FloatingBar AddFloatingBar(bl::GameObject& enemy);
bl::ParticleSystem* AddBlood(bl::GameObject& enemy);
bl::ParticleSystem* OneShot(bl::GameObject& o, float duration, bl::Emitter emitter);

}  // namespace content

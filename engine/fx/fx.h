// engine/fx: particle systems (muzzle flashes, smoke, explosions, sparks).
//
//   ParticleSystem  Play / Stop / IsPlaying / Clear / Emit; main duration and
//                   loop; a simple emitter (rate, burst, lifetime, speed,
//                   size, colour, cone, gravity, texture by name). Particles
//                   move in world space in scaled time.
//   FxSystem        the module: adds live particles to the render frame.
// A non-looping system plays for `duration`, then counts as playing until
// its last particle dies. Stop ends emission at once; live particles fade
// out on their own.
#pragma once

#include "engine/fx/particle_system.h"

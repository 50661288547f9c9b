// The officer's hand grenade and what he needs to throw it.
//
//   Grenade (layer "Ignore Raycast"): Rigidbody 0.4 kg, SphereCollider
//           0.07 m, the drawn grenade, PlayerGrenade (5 s fuse, 5 m reach,
//           force 1000)
//     Explosion       a burst of fire with smoke after it (2 s)
//     ExplosionSound  "grenade_explosion", heard from where it went off
//     Countdown       a little canvas over it: the ring emptying and "05s"
//   Grenade_Arc (PlayerGrenadeProjectile): the throw's arc, a yellow line
#pragma once

#include "engine/core/game_object.h"

namespace content {

struct ShooterPlayer;

bl::ObjectTemplate PlayerGrenadeTemplate();

// Gives the officer grenades: the template, the spawn point in his right
// hand (held there until the throw) and the arc line in the scene.
void ArmWithGrenades(const ShooterPlayer& shooter);

}  // namespace content

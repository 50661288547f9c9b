// The officer of the shooting phase and the camera over his shoulder.
//
//   Player (tag "Player", layer "Player"): CharacterMover 1.8 x 0.35 m,
//          PlayerBehaviour, the sounds' AudioSource, PlayerVehicleAbility
//          (hides Skin while he drives), FootstepSounds (the surface table's
//          steps, on their own AudioSource)
//     Skin  the model on the humanoid rig, with the Animator; its Spine
//           bone turns to LookAt, its left hand takes the weapon's grip,
//           WeaponHand is where a weapon is held
//   TPS_Camera (rig, TPSCamera) - Pivot (shoulder point, 1.7 m up and
//          0.55 m right, 6 degrees down) - Container (3 m behind) - Lens (Camera,
//          "MainCamera", HeadBob) - LookAt (30 m ahead: the spine's and the aim's point)
//          Pivot - Aim_Default (the lens offset while aiming with no weapon)
#pragma once

#include "engine/math/math.h"

namespace bl {
class Camera;
}

namespace Brassfire {
class PlayerBehaviour;
class TPSCamera;
}  // namespace Brassfire

namespace content {

struct ShooterPlayer {
  Brassfire::PlayerBehaviour* player = nullptr;
  Brassfire::TPSCamera* camera = nullptr;
};

// The generated clips the player's sounds name.
void RegisterPlayerSounds();

// The officer standing at `feet` facing `yaw`, with his camera behind him;
// the camera's lens is the scene's main camera. The camera is made first:
// each frame it turns him, and his spine then aims from the turned body.
// With `lens`, that camera is the rig's lens instead of one of its own (no
// head bob, not parented: the scene hands it over when the fight starts).
ShooterPlayer BuildShooterPlayer(bl::Vector3 feet, float yaw, bl::Camera* lens = nullptr);

}  // namespace content

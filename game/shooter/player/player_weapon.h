// PlayerWeapon: one firearm the officer can carry (a child of his hand).
//
// The player decides when to fire, reload and scope; the weapon does what
// it is told:
//   Fire(point)   1. not ready or an empty magazine: dry click, and shooting
//                    stays blocked for 0.4 s;
//                 2. scoping: kick the weapon up by WeaponRotationShooting and
//                    let it settle back (BackSpeed per frame);
//                 3. block shooting for ShootFrequency seconds;
//                 4. one round out of the magazine;
//                 5. restart the shot sound and the muzzle flash;
//                 6. turn the muzzle to the point; the point (0,0,0) means
//                    "nothing aimed at": the muzzle takes (-90, 0, 0);
//                 7. spawn the bullet at the muzzle.
//   Reload()      blocks shooting and reloading until ReloadFinished(),
//                 which the reload clip's end calls through the player: it
//                 moves min(room in the magazine, spare rounds) rounds in.
//   A cooldown that ends during a reload leaves shooting blocked.
//
// First-person scopes (IsFPS): ScopeActive() moves the weapon under
// WeaponParent in the pose of WeaponLocalPositionRotation and shows the
// hands; ScopeDisactivate() puts it back in the hand pose saved by
// UpdateParent(). The weapon takes the layer of where it is held, so the
// scope's own camera draws it while it is scoped. The camera reads the
// kick and shake figures per shot.
#pragma once

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "game/framework/base.h"

namespace bl {
class AudioSource;
class ParticleSystem;
}  // namespace bl

namespace Brassfire {

struct WeaponScopeSettings {
  bool IsAimingAvailable = true;
  float FieldOfView = 50;                 // camera field of view while aiming
  bl::Vector3 PlayerSpineRotation{};      // spine correction while aiming
  bl::GameObject* CameraPosition = nullptr;  // its local position is the lens offset while aiming
  bool IsFPS = true;                      // aiming moves the weapon into a first-person pose
  bl::Vector3 WeaponRotationShooting{-3, 0, 0};  // kick per shot while scoping
  bl::GameObject* Hands = nullptr;               // first-person hands, shown while scoping
  bl::GameObject* WeaponParent = nullptr;        // parent of the weapon while scoping
  bl::GameObject* WeaponLocalPositionRotation = nullptr;  // its local pose is the scoping pose
};

class PlayerWeapon : public Korvel::Core::Base {
 public:
  bl::ObjectTemplate BulletTemplate;
  bl::GameObject* BulletPosition = nullptr;  // the muzzle
  int MagCapacity = 30;
  int BulletsInMag = 30;
  int BulletsAmount = 30;        // spare rounds
  float ShootFrequency = 0.14f;  // seconds between shots
  float MinDeviationAlongY = 0.1f;
  float MaxDeviationAlongY = 0.3f;
  float DeviationAlongX = 0.1f;
  float CameraShakeForce = 3;  // roll of the view per shot, degrees
  bl::AudioSource* FireSound = nullptr;
  bl::AudioSource* IdleSound = nullptr;  // the dry click
  bl::ParticleSystem* FireParticleSystem = nullptr;
  bl::GameObject* LeftHandIk = nullptr;  // left-hand grip point
  WeaponScopeSettings ScopeSettings;
  float BackSpeed = 0.1f;  // share of the way back from the kick per frame

  bool CanShoot() const { return _canShoot && BulletsInMag > 0; }
  bool CanReload() const { return _canReload && BulletsInMag != MagCapacity && BulletsAmount > 0; }
  bool IsReloading() const { return _isReloading; }
  bool IsScoping() const { return _isScoping; }
  // Rounds the last reload moved into the magazine.
  int AddedBullets() const { return _addBulletsCount; }

  void Validate() override;
  void OnStart() override;

  // Saves the current parent and local pose as the hand pose.
  void UpdateParent();
  void Fire(bl::Vector3 positionWhereToFire);
  void CanShootNow();
  void Reload();
  void ReloadFinished();
  void ScopeActive();
  void ScopeDisactivate();

 private:
  bl::Routine RecoilRecovery();

  bl::Transform* _startParent = nullptr;
  bl::Vector3 _startLocalPosition{};
  bl::Vector3 _startLocalRotation{};
  bool _canShoot = true;
  bool _canReload = true;
  bool _isReloading = false;
  bool _isScoping = false;
  bl::Vector3 _emptyFireVector{-90, 0, 0};
  int _addBulletsCount = 0;
  bl::RoutineId recoil_{};
};

}  // namespace Brassfire

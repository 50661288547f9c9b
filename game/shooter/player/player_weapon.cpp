/*
 * Keeps one firearm's ammunition, readiness and pose. Firing, reloading and scoping meet in a few
 * shared flags: a shot or a reload clears _canShoot, and a timed call or ReloadFinished() sets it
 * again. Reload() must be followed by ReloadFinished(), or shooting stays blocked. The hand pose
 * has to be saved by UpdateParent() before a scope is left, since ScopeDisactivate() restores from
 * it. While scoping, each shot also starts a routine that eases the weapon back from its kick.
 */
#include "game/shooter/player/player_weapon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/fx/particle_system.h"

namespace Brassfire {

using bl::Vector3;

namespace {

// Seconds a dry click keeps the trigger blocked.
constexpr float kDryFireBlock = 0.4f;
// The kick is settled once the pitch is this close to the scope pose.
constexpr float kSettled = 0.005f;

// Shortest way round the circle between two pitches. A pose of -3 and a reading of 357 differ by
// 360, which folds to a gap of 0; a plain difference would keep the recoil from settling.
float PitchGap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

}  // namespace

void PlayerWeapon::Validate() {
  auto fix = [this](auto& value, auto fixed, const char* name, const char* rule) {
    if (value == fixed) return;
    bl::Log::Error(Describe() + ": " + name + " " + std::to_string(value) + " " + rule + "; set to " +
                   std::to_string(fixed) + ".");
    value = fixed;
  };
  // The capacity is corrected first because the next line uses it as an upper bound, and
  // std::clamp needs a bound that is not below 0.
  fix(MagCapacity, std::max(MagCapacity, 0), "MagCapacity", "is below 0");
  fix(BulletsInMag, std::clamp(BulletsInMag, 0, MagCapacity), "BulletsInMag", "is outside 0..MagCapacity");
  fix(BulletsAmount, std::max(BulletsAmount, 0), "BulletsAmount", "is below 0");
  fix(ShootFrequency, std::max(ShootFrequency, 0.0f), "ShootFrequency", "is below 0");
  // With a minimum of 0.5 and a maximum of 0.3 the minimum drops to 0.3. With a maximum of -1 the
  // minimum becomes 0, and the next call then raises the maximum to 0.
  fix(MinDeviationAlongY, std::clamp(MinDeviationAlongY, 0.0f, std::max(MaxDeviationAlongY, 0.0f)),
      "MinDeviationAlongY", "is outside 0..MaxDeviationAlongY");
  fix(MaxDeviationAlongY, std::max(MaxDeviationAlongY, MinDeviationAlongY), "MaxDeviationAlongY",
      "is below MinDeviationAlongY");
}

void PlayerWeapon::OnStart() {
  _canShoot = BulletsInMag > 0;
  if (ScopeSettings.IsAimingAvailable) UpdateParent();
}

void PlayerWeapon::UpdateParent() {
  _startParent = transform->Parent();
  _startLocalPosition = transform->LocalPosition();
  _startLocalRotation = transform->LocalEulerAngles();
}

void PlayerWeapon::Fire(Vector3 positionWhereToFire) {
  // Both tests are needed: CanShootNow() sets the flag again after a cooldown without looking at
  // the magazine.
  if (!_canShoot || BulletsInMag < 1) {
    _canShoot = false;
    CallLater("CanShootNow", kDryFireBlock, [this] { CanShootNow(); });
    if (IdleSound) IdleSound->Play();
    return;
  }
  const WeaponScopeSettings& scope = ScopeSettings;
  if (_isScoping && scope.WeaponLocalPositionRotation) {
    // The kick is added to the scope pose, not to the current rotation, so quick shots don't climb
    // higher and higher. The running recovery is stopped first, or two routines would turn the
    // same transform.
    transform->SetLocalEulerAngles(scope.WeaponLocalPositionRotation->transform.LocalEulerAngles() +
                                   scope.WeaponRotationShooting);
    StopRoutine(recoil_);
    recoil_ = StartRoutine(RecoilRecovery());
  }
  _canShoot = false;
  CallLater("CanShootNow", ShootFrequency, [this] { CanShootNow(); });
  BulletsInMag -= 1;
  if (FireSound) {
    FireSound->Stop();
    FireSound->Play();
  }
  if (FireParticleSystem) {
    FireParticleSystem->Stop();
    FireParticleSystem->Play();
  }
  // Without a BulletPosition the weapon's own transform is the muzzle, so aiming turns the whole
  // weapon.
  bl::Transform& muzzle = BulletPosition ? BulletPosition->transform : *transform;
  if (positionWhereToFire != Vector3::Zero())
    muzzle.LookAt(positionWhereToFire);
  else
    muzzle.SetEulerAngles(_emptyFireVector);
  if (!BulletTemplate) {
    bl::Log::Error(Describe() + ": no BulletTemplate; the shot leaves no bullet.");
    return;
  }
  bl::GameObject::Spawn(BulletTemplate, muzzle.Position(), muzzle.Rotation());
}

void PlayerWeapon::CanShootNow() {
  // _canReload is false between Reload() and ReloadFinished(), so it doubles as the test for a
  // reload in progress.
  if (_canReload) _canShoot = true;
}

void PlayerWeapon::Reload() {
  _canShoot = false;
  _canReload = false;
  _isReloading = true;
}

void PlayerWeapon::ReloadFinished() {
  // With 12 of 30 rounds loaded and 10 spare, min(18, 10) moves 10: the magazine holds 22 and no
  // spares remain. The count is fixed before either total changes.
  _addBulletsCount = std::min(MagCapacity - BulletsInMag, BulletsAmount);
  _canShoot = _canReload = true;
  BulletsInMag += _addBulletsCount;
  BulletsAmount -= _addBulletsCount;
  _isReloading = false;
}

void PlayerWeapon::ScopeActive() {
  const WeaponScopeSettings& scope = ScopeSettings;
  if (!scope.IsAimingAvailable || !scope.IsFPS) return;
  if (scope.WeaponParent) {
    transform->SetParent(&scope.WeaponParent->transform, false);
    gameObject->SetLayerRecursive(scope.WeaponParent->layer);  // drawn by whoever draws the scope
  }
  if (scope.WeaponLocalPositionRotation) {
    // The pose is local to the new parent, so it is set after the parent changes.
    transform->SetLocalPosition(scope.WeaponLocalPositionRotation->transform.LocalPosition());
    transform->SetLocalRotation(scope.WeaponLocalPositionRotation->transform.LocalRotation());
  }
  if (scope.Hands) scope.Hands->SetActive(true);
  _isScoping = true;
}

void PlayerWeapon::ScopeDisactivate() {
  const WeaponScopeSettings& scope = ScopeSettings;
  if (!scope.IsAimingAvailable || !scope.IsFPS) return;
  transform->SetParent(_startParent, false);
  if (_startParent) gameObject->SetLayerRecursive(_startParent->gameObject->layer);
  transform->SetLocalPosition(_startLocalPosition);
  transform->SetLocalEulerAngles(_startLocalRotation);
  if (scope.Hands) scope.Hands->SetActive(false);
  // This also ends RecoilRecovery() at its next check, without its final snap, so the hand pose
  // stays as restored.
  _isScoping = false;
}

// The kick settles back towards the scope pose a share per frame, then snaps.
bl::Routine PlayerWeapon::RecoilRecovery() {
  bl::Transform* pose = ScopeSettings.WeaponLocalPositionRotation ? &ScopeSettings.WeaponLocalPositionRotation->transform
                                                                  : nullptr;
  if (!pose) co_return;
  // With BackSpeed 0.1 a pure pitch kick of 3 degrees shrinks to 2.7, then 2.43, and falls below
  // the limit after 61 frames.
  while (_isScoping && PitchGap(transform->LocalEulerAngles().x, pose->LocalEulerAngles().x) > kSettled) {
    transform->SetLocalRotation(bl::Quaternion::Slerp(transform->LocalRotation(), pose->LocalRotation(), BackSpeed));
    co_await bl::NextFrame();
  }
  if (_isScoping) transform->SetLocalEulerAngles(pose->LocalEulerAngles());
}

}  // namespace Brassfire

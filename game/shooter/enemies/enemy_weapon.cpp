/*
 * Turns a request to fire into sound, flash and a bullet, with one readiness flag, set again by a
 * delayed action, limiting the rate.
 */
#include "game/shooter/enemies/enemy_weapon.h"

#include "engine/audio/audio_source.h"
#include "engine/fx/particle_system.h"
#include "game/shooter/enemies/enemy_behaviour.h"
#include "game/shooter/player/enemy_bullet.h"

namespace Brassfire {

bool EnemyWeapon::Fire(bl::Vector3 point) {
  if (!canShoot_) return false;
  canShoot_ = false;
  DelayAction(ShootFrequency, [this] { canShoot_ = true; });
  if (FireSound) {
    FireSound->Stop();
    FireSound->Play();
  }
  if (FireParticleSystem) {
    FireParticleSystem->Stop();
    FireParticleSystem->Play();
  }
  // Cleared before the early return, so LastBullet does not keep giving the previous shot's bullet
  // when this one makes none.
  lastBullet_ = nullptr;
  if (!BulletPosition || !BulletTemplate) return true;
  bl::Transform& muzzle = BulletPosition->transform;
  bl::Vector3 aim = point - muzzle.Position();
  // A point at the muzzle itself gives no direction, so the muzzle keeps its rotation.
  if (aim.SqrMagnitude() > 1e-8f) muzzle.SetRotation(bl::Quaternion::LookRotation(aim.Normalized()));
  lastBullet_ = bl::GameObject::Spawn(BulletTemplate, muzzle.Position(), muzzle.Rotation());
  if (auto* bullet = lastBullet_->GetComponent<EnemyBullet>())
    bullet->MasterOfBullet = gameObject->GetComponentInParent<EnemyBehaviour>(true);
  return true;
}

}  // namespace Brassfire

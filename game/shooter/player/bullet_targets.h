// BulletTargets: where the player's shots and his auto-shooter meet the
// enemies (game/shooter/enemies/): a soldier's hit zones take the bullets
// and a live soldier draws the auto-shooter's fire; a zombie's zones take
// bullets too, but a zombie never draws the auto-shooter.
#pragma once

namespace bl {
class GameObject;
}

namespace Brassfire {

class PlayerBullet;

struct BulletTargets {
  // The hit object's EnemyDamagable, else its ZombieDamagable, takes the
  // bullet (OnBulletHit). False when it carries neither.
  static bool HitZone(bl::GameObject& hitObject, PlayerBullet& bullet);
  // Whether this root object carries an EnemyBehaviour that is alive
  // (zombies do not count).
  static bool IsLiveSoldier(const bl::GameObject& root);
};

}  // namespace Brassfire

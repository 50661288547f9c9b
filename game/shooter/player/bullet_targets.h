// BulletTargets: where the player's shots, his auto-shooter and the HUD
// meet the enemies (game/shooter/enemies/): a soldier's or a zombie's hit
// zones take the bullets, a live soldier (never a zombie) draws the
// auto-shooter's fire, and a soldier under the aim turns the crosshair.
#pragma once

#include "engine/math/math.h"

namespace bl {
class GameObject;
}

namespace Brassfire {

class PlayerBullet;
class ZombieBehaviour;

struct BulletTargets {
  // The hit object's EnemyDamagable, else its ZombieDamagable, takes the
  // bullet (OnBulletHit). False when it carries neither.
  static bool HitZone(bl::GameObject& hitObject, PlayerBullet& bullet);
  // Whether this root object carries an EnemyBehaviour that is alive
  // (zombies do not count).
  static bool IsLiveSoldier(const bl::GameObject& root);
  // Whether this object or one of its parents carries an EnemyBehaviour
  // or a ZombieBehaviour (the crosshair's enemy look).
  static bool IsEnemyOrZombie(const bl::GameObject& hitObject);
  // The zombie's world position; false for none.
  static bool PositionOf(const ZombieBehaviour* zombie, bl::Vector3& out);
};

}  // namespace Brassfire

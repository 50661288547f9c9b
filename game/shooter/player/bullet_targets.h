// BulletTargets: where the player's shots, his auto-shooter and the HUD
// meet the enemies. The enemies (game/shooter/enemies/) fill these in;
// until they do, nothing a bullet hits takes damage, auto-shoot finds no
// soldier, the crosshair never turns red and zombies leave no hit marker.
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

// The officer's four weapons, their bullets and the marks bullets leave.
//
//   kind      tag        mag  spare  s/shot  damage  kick y     aims
//   pistol    "Pistol"    12    48    0.30     25   0.2..0.4   over the shoulder
//   rifle     "Rifle"     30   120    0.12     34   0.1..0.3   over the shoulder
//   sniper    "Sniper"     5    20    1.20    100   0.8..1.2   first-person scope
//   shotgun   "Shotgun"    6    24    0.90     60   0.6..0.9   cannot aim
// Soldiers have 100 hit points: three rifle rounds, four pistol rounds,
// one sniper round. A soldier's bullet takes 25 of the officer's 1000.
//
// A weapon object (tag as above):  PlayerWeapon, its shot and dry-click
// AudioSources, WeaponPickUp with a trigger box, WeaponPickUpAdditional,
// WeaponSway (the over-the-shoulder ones)
//   Model      the drawn parts; its Animator spins the weapon while it lies
//   Muzzle     BulletPosition, with the flash (ParticleSystem)
//   Grip       where the left hand holds it
// It is held in the hand bone "WeaponHand" (barrel along the forearm),
// lies at twice its size and spins. The sniper's scope parts sit under the
// lens: FPS_Weapon (its WeaponParent, swaying as a whole) with Scope_Pose
// and FPS_Hands, drawn over the world by the Weapon_Camera on the layer
// "FirstPerson".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace Brassfire {
struct BulletDecals;
class PlayerWeapon;
}  // namespace Brassfire

namespace content {

struct ShooterPlayer;

enum class WeaponKind { Pistol, Rifle, Sniper, Shotgun };

struct WeaponFigures {
  WeaponKind kind;
  std::string_view tag;
  std::string_view sound;  // kit's weapon kind: shot sound and icon
  int magazine, spare;
  float shootFrequency, damage;
  float minKick, maxKick, sideKick, shake;
  bool canAim, firstPerson;
  float fieldOfView;
};

inline constexpr WeaponFigures kWeapons[] = {
    {WeaponKind::Pistol, "Pistol", "pistol", 12, 48, 0.30f, 25, 0.2f, 0.4f, 0.1f, 2, true, false, 50},
    {WeaponKind::Rifle, "Rifle", "rifle", 30, 120, 0.12f, 34, 0.1f, 0.3f, 0.1f, 3, true, false, 45},
    {WeaponKind::Sniper, "Sniper", "sniper", 5, 20, 1.20f, 100, 0.8f, 1.2f, 0.2f, 5, true, true, 20},
    {WeaponKind::Shotgun, "Shotgun", "shotgun", 6, 24, 0.90f, 60, 0.6f, 0.9f, 0.3f, 4, false, false, 60},
};
inline constexpr float kEnemyBulletDamage = 25;

const WeaponFigures& FiguresOf(WeaponKind kind);

// Bullet marks for every surface of the surface table: a mark that stays
// 7.5 s and a puff with the surface's hit sound.
std::shared_ptr<const Brassfire::BulletDecals> SurfaceDecals();
// The officer's bullet of this weapon, and a soldier's bullet.
bl::ObjectTemplate PlayerBulletTemplate(WeaponKind kind);
bl::ObjectTemplate EnemyBulletTemplate();

// The officer carrying `carried` in slots 0.., `inHand` set in hand (a kind
// not carried: he starts unarmed). Call before he is created (in the
// scene's build), after BuildShooterPlayer; it also sets up the weapon camera.
std::vector<Brassfire::PlayerWeapon*> ArmShooterPlayer(const ShooterPlayer& rig, const std::vector<WeaponKind>& carried,
                                                       WeaponKind inHand);
// A weapon lying on the ground at `at`, ready to be picked up by this officer.
Brassfire::PlayerWeapon* LyingWeapon(const ShooterPlayer& rig, WeaponKind kind, bl::Vector3 at, float yaw = 0);

}  // namespace content

/*
 * Keeps one fixed list of four weapons, built on the first call and then shared.
 */
#include "content/scenes/shooter_weapons.h"

namespace content {

const std::vector<ShooterWeapon>& ShooterWeapons() {
  static const std::vector<ShooterWeapon> weapons = {
      {"Pistol", "pistol"}, {"Rifle", "rifle"}, {"Shotgun", "shotgun"}, {"Sniper", "sniper"}};
  return weapons;
}

}  // namespace content

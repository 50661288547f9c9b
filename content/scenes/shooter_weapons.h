// The shooter's weapons as the scenes know them: the tag of each weapon's
// scene object (what the menu stores and the weapon icons look up) and its
// kind (which shot and icon it has).
#pragma once

#include <string>
#include <vector>

namespace content {

struct ShooterWeapon {
  std::string tag;
  std::string kind;
};

const std::vector<ShooterWeapon>& ShooterWeapons();

}  // namespace content

// WeaponIcons: which icon shows which weapon, by the tag of the weapon's
// scene object. Scene data, shared by the weapon choice panels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Brassfire {

class WeaponIcons {
 public:
  struct WeaponIconInfo {
    std::string weaponIcon;  // sprite name
    std::string objectTag;
  };
  std::vector<WeaponIconInfo> weaponIconInfos;

  // The icon of the first entry whose tag is exactly `tag`; "" (no icon) for none.
  std::string GetIconByObjectTag(std::string_view tag) const;
};

}  // namespace Brassfire

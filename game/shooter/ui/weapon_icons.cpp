/*
 * Scans the icon list in order, so among duplicate tags the earlier entry wins.
 */
#include "game/shooter/ui/weapon_icons.h"

namespace Brassfire {

std::string WeaponIcons::GetIconByObjectTag(std::string_view tag) const {
  for (const WeaponIconInfo& info : weaponIconInfos)
    if (info.objectTag == tag) return info.weaponIcon;
  return {};
}

}  // namespace Brassfire

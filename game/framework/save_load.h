// SaveLoad: the shooter layer's four stored settings.
//
// Every property reads or writes the store on each access; nothing is cached,
// so a value set in the menu is what the touchpad reads when it is created.
#pragma once

#include <string>
#include <string_view>

#include "game/framework/store_keys.h"

namespace Brassfire {

class SaveLoad {
 public:
  static constexpr std::string_view WeaponTagKey = StoreKeys::Weapon;
  static constexpr std::string_view TouchpadSensitivityKey = StoreKeys::TouchS;
  static constexpr std::string_view TouchpadAimingSensitivityKey = StoreKeys::TouchAS;
  static constexpr std::string_view IsAutoShootKey = StoreKeys::AutoShot;

  static std::string WeaponTag();  // "" when never chosen
  static void SetWeaponTag(std::string_view tag);
  static float TouchpadSensitivity();  // 30 when never set
  static void SetTouchpadSensitivity(float value);
  static float TouchpadAimingSensitivity();  // 14 when never set
  static void SetTouchpadAimingSensitivity(float value);
  // On only when exactly 1 is stored; any other value reads as off.
  static bool IsAutoShoot();
  static void SetIsAutoShoot(bool value);
};

}  // namespace Brassfire

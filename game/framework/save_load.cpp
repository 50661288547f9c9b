/*
 * Static accessors that pass each read and write straight to the shared store, with a default for
 * keys that are absent.
 */
#include "game/framework/save_load.h"

#include "engine/store/store.h"

namespace Brassfire {

std::string SaveLoad::WeaponTag() { return bl::Store::Instance().GetString(WeaponTagKey, ""); }
void SaveLoad::SetWeaponTag(std::string_view tag) { bl::Store::Instance().SetString(WeaponTagKey, tag); }

float SaveLoad::TouchpadSensitivity() {
  return bl::Store::Instance().GetFloat(TouchpadSensitivityKey, StoreKeys::TouchSDefault);
}
void SaveLoad::SetTouchpadSensitivity(float value) { bl::Store::Instance().SetFloat(TouchpadSensitivityKey, value); }

float SaveLoad::TouchpadAimingSensitivity() {
  return bl::Store::Instance().GetFloat(TouchpadAimingSensitivityKey, StoreKeys::TouchASDefault);
}
void SaveLoad::SetTouchpadAimingSensitivity(float value) {
  bl::Store::Instance().SetFloat(TouchpadAimingSensitivityKey, value);
}

// The flag is stored as an int and compared with AutoShootOn, so an absent key (read as 0) and a
// stored 2 both give false.
bool SaveLoad::IsAutoShoot() { return bl::Store::Instance().GetInt(IsAutoShootKey, 0) == StoreKeys::AutoShootOn; }
void SaveLoad::SetIsAutoShoot(bool value) {
  bl::Store::Instance().SetInt(IsAutoShootKey, value ? StoreKeys::AutoShootOn : StoreKeys::AutoShootOff);
}

}  // namespace Brassfire

/*
 * Hands the PlayerBehaviour found on the same object to the weapon selection once at start;
 * without one, it logs and changes nothing.
 */
#include "game/shooter/ui/player_menu_weapon.h"

#include "engine/core/log.h"
#include "game/shooter/player/player_behaviour.h"

namespace Brassfire {

void PlayerMenuWeapon::OnStart() {
  auto* player = GetComponent<PlayerBehaviour>();
  if (!player) {
    bl::Log::Error(Describe() + ": no PlayerBehaviour on this object; the menu's weapon is not taken");
    return;
  }
  PlayerBehaviour::SelectMenuWeaponUtil(player).SelectMenuWeapon();
}

}  // namespace Brassfire

/*
 * Keeps the ammunition label in step with the weapon in hand. Wire maps game and player events to
 * showing, hiding or rewriting the text, and one list serves both hooking and unhooking. The
 * numbers are read afresh from the player each time, so no count is stored here that could go
 * stale.
 */
#include "game/shooter/ui/player_bullets_count.h"

#include "engine/ui/graphic.h"
#include "game/framework/events.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/player/player_weapon.h"
#include "game/shooter/ui/hud_wiring.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void PlayerBulletsCount::Subscribe() { Wire(true); }
void PlayerBulletsCount::Unsubscribe() { Wire(false); }

void PlayerBulletsCount::Wire(bool on) {
  Hook(on, Events::GamePaused, Bind<&CanvasElement::Hide>(this));
  // Resuming or leaving a vehicle does not prove that a weapon is in hand, so these two go through
  // TryShow, while PlayerShowWeapon can show directly.
  Hook(on, Events::GameResumed, Bind<&PlayerBulletsCount::TryShow>(this));
  Hook(on, Events::PlayerDied, Bind<&CanvasElement::Hide>(this));
  Hook(on, Events::PlayerGetInVehicle, Bind<&CanvasElement::Hide>(this));
  Hook(on, Events::PlayerGetOutVehicle, Bind<&PlayerBulletsCount::TryShow>(this));
  Hook(on, Events::PlayerShowWeapon, Bind<&CanvasElement::Show>(this));
  Hook(on, Events::PlayerHideWeapon, Bind<&CanvasElement::Hide>(this));
  Hook(on, Events::PlayerDropWeapon, Bind<&PlayerBulletsCount::OnPlayerDropWeapon>(this));
  Hook(on, Events::PlayerReloaded, Bind<&PlayerBulletsCount::UpdateWeaponCountText>(this));
  Hook(on, Events::PlayerFire, Bind<&PlayerBulletsCount::UpdateWeaponCountText>(this));
}

void PlayerBulletsCount::OnStartShowing() { UpdateWeaponCountText(); }

// Decides from the player's present state, and hides when there is no player, he is driving, or
// his hands are empty.
void PlayerBulletsCount::TryShow() {
  const PlayerBehaviour* p = PlayerBehaviour::instance;
  if (p && !p->IsDrivingVehicle && p->CurrentWeaponBehaviour())
    Show();
  else
    Hide();
}

// Exists to match the channel's signature; the dropped weapon itself does not matter.
void PlayerBulletsCount::OnPlayerDropWeapon(PlayerWeapon* /*weapon*/) { Hide(); }

// Spare rounds come first: 30 and 12 give "30/12".
std::string PlayerBulletsCount::CountText(int bulletsAmount, int bulletsInMag) {
  return std::to_string(bulletsAmount) + "/" + std::to_string(bulletsInMag);
}

void PlayerBulletsCount::UpdateWeaponCountText() {
  const PlayerBehaviour* p = PlayerBehaviour::instance;
  const PlayerWeapon* w = p ? p->CurrentWeaponBehaviour() : nullptr;
  // With no weapon or no label the old text is left as it is.
  if (!w || !bulletsCountText) return;
  bulletsCountText->text = CountText(w->BulletsAmount, w->BulletsInMag);
}

}  // namespace Brassfire::UI

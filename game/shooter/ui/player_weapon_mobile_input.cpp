/*
 * Shows the weapon buttons when the player can use a weapon on foot and turns presses into
 * requests. The events that may show the panel all go through NeedShow, which asks PlayerStatus
 * for the present state; the hiding events act without a check. The button handlers keep no state
 * and raise their events only under the touch scheme.
 */
#include "game/shooter/ui/player_weapon_mobile_input.h"

#include "game/framework/events.h"
#include "game/shooter/ui/control_scheme.h"
#include "game/shooter/ui/player_status.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void PlayerWeaponMobileInput::Subscribe() {
  Events::SceneLoaded += Bind<&PlayerWeaponMobileInput::NeedShow>(this);
  Events::GameResumed += Bind<&PlayerWeaponMobileInput::NeedShow>(this);
  Events::GamePaused += Bind<&CanvasElement::Hide>(this);
  Events::GameFinished += Bind<&CanvasElement::Hide>(this);
  Events::PlayerGetInVehicle += Bind<&CanvasElement::Hide>(this);
  Events::PlayerGetOutVehicle += Bind<&PlayerWeaponMobileInput::NeedShow>(this);
  Events::PlayerShowWeapon += Bind<&PlayerWeaponMobileInput::NeedShow>(this);
  Events::PlayerHideWeapon += Bind<&CanvasElement::Hide>(this);
  Events::PlayerDropWeapon += Bind<&PlayerWeaponMobileInput::OnPlayerDropWeapon>(this);
}

// Must undo exactly what Subscribe binds, including which events use NeedShow and which use Hide.
void PlayerWeaponMobileInput::Unsubscribe() {
  Events::SceneLoaded -= Bind<&PlayerWeaponMobileInput::NeedShow>(this);
  Events::GameResumed -= Bind<&PlayerWeaponMobileInput::NeedShow>(this);
  Events::GamePaused -= Bind<&CanvasElement::Hide>(this);
  Events::GameFinished -= Bind<&CanvasElement::Hide>(this);
  Events::PlayerGetInVehicle -= Bind<&CanvasElement::Hide>(this);
  Events::PlayerGetOutVehicle -= Bind<&PlayerWeaponMobileInput::NeedShow>(this);
  Events::PlayerShowWeapon -= Bind<&PlayerWeaponMobileInput::NeedShow>(this);
  Events::PlayerHideWeapon -= Bind<&CanvasElement::Hide>(this);
  Events::PlayerDropWeapon -= Bind<&PlayerWeaponMobileInput::OnPlayerDropWeapon>(this);
}

// The event alone is not enough to show: he may resume while driving, or get out of a car unarmed.
// With no player in the scene PlayerStatus answers on foot and armed, so the panel shows.
void PlayerWeaponMobileInput::NeedShow() {
  if (!PlayerStatus::IsDrivingVehicle() && !PlayerStatus::IsUnarmedMode()) Show();
}

// The drop event passes the weapon, so it needs a handler with that parameter; the panel hides
// whichever weapon it was.
void PlayerWeaponMobileInput::OnPlayerDropWeapon(PlayerWeapon* /*weapon*/) { Hide(); }

// Runs once per frame of a hold, so one long press raises many requests; nothing here limits the
// rate.
void PlayerWeaponMobileInput::OnFireStay() {
  if (ControlScheme::IsTouch()) Events::FireRequested.Call();
}
void PlayerWeaponMobileInput::OnReloadClick() {
  if (ControlScheme::IsTouch()) Events::ReloadRequested.Call();
}
void PlayerWeaponMobileInput::OnAimActivateClick() {
  if (ControlScheme::IsTouch()) Events::AimActivateRequested.Call();
}

}  // namespace Brassfire::UI

/*
 * Keeps the health bar in step with the player's health and the panel in step with the game. Wire
 * holds the one list of bindings, so subscribing and unsubscribing cannot drift apart.
 */
#include "game/shooter/ui/player_hp.h"

#include "engine/ui/graphic.h"
#include "game/framework/events.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/ui/hud_wiring.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void PlayerHP::Subscribe() { Wire(true); }
void PlayerHP::Unsubscribe() { Wire(false); }

void PlayerHP::Wire(bool on) {
  Hook(on, Events::SceneLoaded, Bind<&CanvasElement::Show>(this));
  Hook(on, Events::GamePaused, Bind<&CanvasElement::Hide>(this));
  Hook(on, Events::GameResumed, Bind<&CanvasElement::Show>(this));
  Hook(on, Events::PlayerDied, Bind<&CanvasElement::Hide>(this));
  Hook(on, Events::PlayerChangedHP, Bind<&PlayerHP::OnPlayerChangedHP>(this));
}

void PlayerHP::OnPlayerChangedHP() {
  const PlayerBehaviour* p = PlayerBehaviour::instance;
  // With 250 of 1000 left the fill is 0.25. Without a player or a bar the change is skipped and
  // the old fill stays.
  if (p && healthBar) healthBar->SetFillAmount(p->hp / PlayerBehaviour::MaxHP);
}

}  // namespace Brassfire::UI

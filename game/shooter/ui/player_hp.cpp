#include "game/shooter/ui/player_hp.h"

#include "engine/ui/graphic.h"
#include "game/framework/events.h"
#include "game/shooter/player/player_behaviour.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void PlayerHP::Subscribe() {
  Events::SceneLoaded += Bind<&CanvasElement::Show>(this);
  Events::GamePaused += Bind<&CanvasElement::Hide>(this);
  Events::GameResumed += Bind<&CanvasElement::Show>(this);
  Events::PlayerDied += Bind<&CanvasElement::Hide>(this);
  Events::PlayerChangedHP += Bind<&PlayerHP::OnPlayerChangedHP>(this);
}

void PlayerHP::Unsubscribe() {
  Events::SceneLoaded -= Bind<&CanvasElement::Show>(this);
  Events::GamePaused -= Bind<&CanvasElement::Hide>(this);
  Events::GameResumed -= Bind<&CanvasElement::Show>(this);
  Events::PlayerDied -= Bind<&CanvasElement::Hide>(this);
  Events::PlayerChangedHP -= Bind<&PlayerHP::OnPlayerChangedHP>(this);
}

void PlayerHP::OnPlayerChangedHP() {
  const PlayerBehaviour* p = PlayerBehaviour::instance;
  if (p && healthBar) healthBar->SetFillAmount(p->hp / PlayerBehaviour::MaxHP);
}

}  // namespace Brassfire::UI

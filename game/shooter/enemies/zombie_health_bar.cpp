/*
 * Keeps a floating bar in step with its zombie by listening to the zombie's hp and death events.
 * The bar turns towards the player every frame, while the fill is touched only at the start and on
 * an hp change.
 */
#include "game/shooter/enemies/zombie_health_bar.h"

#include "engine/core/game_object.h"
#include "game/shooter/enemies/health_bar_view.h"
#include "game/shooter/enemies/zombie_behaviour.h"
#include "game/shooter/player/player_behaviour.h"

namespace Brassfire {

using Korvel::Bind;

void ZombieHealthBar::OnStart() {
  if (PlayerBehaviour::instance) player = PlayerBehaviour::instance->gameObject;
  zombie = GetComponent<ZombieBehaviour>();
  if (zombie) {
    zombie->onHpChanged += Bind<&ZombieHealthBar::OnHpChanged>(this);
    zombie->onDied += Bind<&ZombieHealthBar::OnDied>(this);
    subscribed_ = true;
  }
  // Fills the bar once by hand, as no hp change has been reported to it yet.
  UpdateHP();
}

void ZombieHealthBar::OnDestroy() {
  // The handlers are bound to this component, so they must be removed before it goes.
  if (subscribed_ && zombie) {
    zombie->onHpChanged -= Bind<&ZombieHealthBar::OnHpChanged>(this);
    zombie->onDied -= Bind<&ZombieHealthBar::OnDied>(this);
  }
  subscribed_ = false;
}

void ZombieHealthBar::UpdateHP() {
  if (zombie) FillHealthBar(fillImage, zombie->GetHP());
}

void ZombieHealthBar::OnFrame() { TurnBarToPlayer(holder, player); }

void ZombieHealthBar::OnDied() {
  if (holder) holder->SetActive(false);
}

}  // namespace Brassfire

/*
 * Keeps the bar in step with its soldier through events: hp changes refill it and death hides the
 * holder, while only the turn towards the player runs each frame.
 */
#include "game/shooter/enemies/enemy_health_bar.h"

#include "engine/core/game_object.h"
#include "game/shooter/enemies/enemy_behaviour.h"
#include "game/shooter/enemies/health_bar_view.h"
#include "game/shooter/player/player_behaviour.h"

namespace Brassfire {

using Korvel::Bind;

void EnemyHealthBar::OnStart() {
  // Without a player instance the field keeps its value; while it is null the bar just does not
  // turn.
  if (PlayerBehaviour::instance) player = PlayerBehaviour::instance->gameObject;
  enemy = GetComponent<EnemyBehaviour>();
  if (enemy) {
    enemy->onHpChanged += Bind<&EnemyHealthBar::OnHpChanged>(this);
    enemy->onDied += Bind<&EnemyHealthBar::OnDied>(this);
    subscribed_ = true;
  }
  // The event reports later changes only, so the starting hp has to be filled in here.
  UpdateHP();
}

void EnemyHealthBar::OnDestroy() {
  if (subscribed_ && enemy) {
    enemy->onHpChanged -= Bind<&EnemyHealthBar::OnHpChanged>(this);
    enemy->onDied -= Bind<&EnemyHealthBar::OnDied>(this);
  }
  subscribed_ = false;
}

void EnemyHealthBar::UpdateHP() {
  if (enemy) FillHealthBar(fillImage, enemy->GetHP());
}

void EnemyHealthBar::OnFrame() { TurnBarToPlayer(holder, player); }

void EnemyHealthBar::OnDied() {
  if (holder) holder->SetActive(false);
}

}  // namespace Brassfire

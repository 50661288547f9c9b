#include "game/shooter/enemies/enemy_health_bar.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "game/shooter/enemies/enemy_behaviour.h"
#include "game/shooter/player/player_behaviour.h"

namespace Brassfire {

using Korvel::Bind;

void EnemyHealthBar::OnStart() {
  if (PlayerBehaviour::instance) player = PlayerBehaviour::instance->gameObject;
  enemy = GetComponent<EnemyBehaviour>();
  if (enemy) {
    enemy->onHpChanged += Bind<&EnemyHealthBar::OnHpChanged>(this);
    enemy->onDied += Bind<&EnemyHealthBar::OnDied>(this);
    subscribed_ = true;
  }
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
  if (!fillImage || !enemy) return;
  fillImage->SetFillAmount(std::clamp(enemy->GetHP() / 100.0f, 0.0f, 1.0f));
}

void EnemyHealthBar::OnFrame() {
  if (!holder || !player) return;
  bl::Transform& t = holder->transform;
  t.LookAt(player->transform.Position());
  t.SetEulerAngles({0, t.EulerAngles().y, 0});
}

void EnemyHealthBar::OnDied() {
  if (holder) holder->SetActive(false);
}

}  // namespace Brassfire

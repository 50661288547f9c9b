/*
 * Shows hp as a fill fraction and turns the bar's holder, doing nothing for null objects.
 */
#include "game/shooter/enemies/health_bar_view.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace Brassfire {

void FillHealthBar(bl::Image* fillImage, float hp) {
  // 35 hp fills 0.35 of the bar; -20 gives 0.
  if (fillImage) fillImage->SetFillAmount(std::clamp(hp / 100.0f, 0.0f, 1.0f));
}

void TurnBarToPlayer(bl::GameObject* holder, const bl::GameObject* player) {
  if (!holder || !player) return;
  bl::Transform& t = holder->transform;
  t.LookAt(player->transform.Position());
  t.SetEulerAngles({0, t.EulerAngles().y, 0});
}

}  // namespace Brassfire

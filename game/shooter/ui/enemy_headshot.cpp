#include "game/shooter/ui/enemy_headshot.h"

#include "engine/tween/ease.h"
#include "game/framework/events.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void EnemyHeadshot::Subscribe() {
  Events::SceneLoaded += Bind<&CanvasElement::Show>(this);
  Events::EnemyHeadshot += Bind<&EnemyHeadshot::OnHeadshot>(this);
  Events::ZombieHeadshot += Bind<&EnemyHeadshot::OnHeadshot>(this);
}

void EnemyHeadshot::Unsubscribe() {
  Events::SceneLoaded -= Bind<&CanvasElement::Show>(this);
  Events::EnemyHeadshot -= Bind<&EnemyHeadshot::OnHeadshot>(this);
  Events::ZombieHeadshot -= Bind<&EnemyHeadshot::OnHeadshot>(this);
}

void EnemyHeadshot::OnStartShowing() {
  if (info) info->SetFade(0);
}

void EnemyHeadshot::OnHeadshot() {
  if (!info) return;
  info->KillSequences();
  info->SetFade(0);
  info->Sequence({info->Fade(1, kFade).Curve(bl::Ease::SineIn), info->Delay(kHold),
                  info->Fade(0, kFade).Curve(bl::Ease::SineIn)});
}

}  // namespace Brassfire::UI

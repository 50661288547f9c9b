/*
 * Flashes a headshot notice for soldiers and zombies alike. The element is shown when the scene
 * loads but its info graphic starts transparent, and each headshot plays a fade in, a hold and a
 * fade out.
 */
#include "game/shooter/ui/enemy_headshot.h"

#include "engine/tween/ease.h"
#include "game/framework/events.h"
#include "game/shooter/ui/hud_wiring.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void EnemyHeadshot::Subscribe() { Wire(true); }
void EnemyHeadshot::Unsubscribe() { Wire(false); }

// One list serves both directions, so subscribing and unsubscribing cover the same events.
void EnemyHeadshot::Wire(bool on) {
  Hook(on, Events::SceneLoaded, Bind<&CanvasElement::Show>(this));
  Hook(on, Events::EnemyHeadshot, Bind<&EnemyHeadshot::OnHeadshot>(this));
  Hook(on, Events::ZombieHeadshot, Bind<&EnemyHeadshot::OnHeadshot>(this));
}

void EnemyHeadshot::OnStartShowing() {
  if (info) info->SetFade(0);
}

void EnemyHeadshot::OnHeadshot() {
  if (!info) return;
  // A second headshot during the fade restarts the notice from 0 instead of running two sequences
  // on it.
  info->KillSequences();
  info->SetFade(0);
  info->Sequence({info->Fade(1, kFade).Curve(bl::Ease::SineIn), info->Delay(kHold),
                  info->Fade(0, kFade).Curve(bl::Ease::SineIn)});
}

}  // namespace Brassfire::UI

/*
 * Picks each frame which of two crosshair images is on, from the player's state and what his aim
 * rests on. Events show and hide the whole element, while OnFrame switches only the images inside
 * it. The player is looked up once and then kept.
 */
#include "game/shooter/ui/player_crosshair.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "game/framework/events.h"
#include "game/shooter/player/bullet_targets.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/player/player_weapon.h"
#include "game/shooter/ui/hud_wiring.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void PlayerCrosshair::Subscribe() { Wire(true); }
void PlayerCrosshair::Unsubscribe() { Wire(false); }

void PlayerCrosshair::Wire(bool on) {
  Hook(on, Events::SceneLoaded, Bind<&CanvasElement::Show>(this));
  Hook(on, Events::GamePaused, Bind<&CanvasElement::Hide>(this));
  Hook(on, Events::GameResumed, Bind<&CanvasElement::Show>(this));
  Hook(on, Events::PlayerDied, Bind<&CanvasElement::Hide>(this));
}

void PlayerCrosshair::OnFrame() {
  // The player may come after the HUD: wait for him rather than read nobody.
  if (!_player) _player = PlayerBehaviour::instance;
  // After his death the images keep their last state; hiding is left to the PlayerDied hook.
  if (!_player || !_player->IsAlive) return;
  const PlayerWeapon* weapon = _player->CurrentWeaponBehaviour();
  // The weapon is tested before its scope is read, since he may have none in hand.
  const bool firstPersonScope = _player->IsAiming && weapon && weapon->ScopeSettings.IsFPS;
  const bool show = (showCrosshairWhileRunning || !_player->IsRunning) && !_player->IsUnarmedMode &&
                    !_player->IsThrowingGrenade && !_player->IsDrivingVehicle && !firstPersonScope;
  // Turns off the images but not the element, so a later frame can bring one back.
  if (!show) {
    Set(false, false);
    return;
  }
  // Aiming at nothing leaves FireHitObject null, which counts as peaceful.
  const bool onEnemy = _player->FireHitObject && BulletTargets::IsEnemyOrZombie(*_player->FireHitObject);
  Set(!onEnemy, onEnemy);
}

void PlayerCrosshair::Set(bool peaceful, bool enemy) {
  if (peacefulCrosshair) peacefulCrosshair->SetEnabled(peaceful);
  if (enemyCrosshair) enemyCrosshair->SetEnabled(enemy);
}

}  // namespace Brassfire::UI

/*
 * Puts a short-lived marker on the HUD for each hit the player takes, turned towards where it came
 * from. Bullet and zombie hits each find a position, then share one path that computes the roll
 * and spawns a copy of the template. Each hit gets its own copy, so several can be on screen at
 * once.
 */
#include "game/shooter/ui/player_hit_marker.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/framework/events.h"
#include "game/shooter/player/bullet_targets.h"
#include "game/shooter/player/enemy_bullet.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/ui/hud_wiring.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void PlayerHitMarker::Subscribe() { Wire(true); }
void PlayerHitMarker::Unsubscribe() { Wire(false); }

void PlayerHitMarker::Wire(bool on) {
  Hook(on, Events::SceneLoaded, Bind<&CanvasElement::Show>(this));
  Hook(on, Events::GamePaused, Bind<&CanvasElement::Hide>(this));
  Hook(on, Events::GameResumed, Bind<&CanvasElement::Show>(this));
  Hook(on, Events::PlayerDied, Bind<&CanvasElement::Hide>(this));
  Hook(on, Events::PlayerBulletHit, Bind<&PlayerHitMarker::OnPlayerBulletHit>(this));
  Hook(on, Events::PlayerZombieHit, Bind<&PlayerHitMarker::OnPlayerZombieHit>(this));
}

// An early lookup only; it may find nobody yet, and CreateHitMarkerObject tries again.
void PlayerHitMarker::OnStart() { player = PlayerBehaviour::instance; }

// Where the shot came from: the bullet's own start, which outlives a
// shooter who may be gone by the time it lands.
void PlayerHitMarker::OnPlayerBulletHit(EnemyBullet* bullet) {
  if (bullet) CreateHitMarkerObject(bullet->StartPosition());
}

void PlayerHitMarker::OnPlayerZombieHit(ZombieBehaviour* zombie) {
  bl::Vector3 at;
  // When no position can be had for the zombie, no marker is made.
  if (BulletTargets::PositionOf(zombie, at)) CreateHitMarkerObject(at);
}

// Moves the attacker into the player's own frame, so the angle depends on where he faces; height
// is ignored. The factor turns radians into degrees and flips the sign: straight ahead (x 0, z 5)
// gives 0, directly right (x 1, z 0) gives -90, directly left gives 90. Without a player it is 0.
float PlayerHitMarker::MarkerRoll(bl::Vector3 attacker) const {
  if (!player) return 0;
  const bl::Vector3 q = player->transform->InverseTransformPoint(attacker);
  return std::atan2(q.x, q.z) * -57.29578f;
}

bl::GameObject* PlayerHitMarker::CreateHitMarkerObject(bl::Vector3 attacker) {
  if (!player) player = PlayerBehaviour::instance;  // the player may come after the HUD
  // Hit events still arrive while the HUD is hidden, so an inactive one makes no marker.
  if (!player || !gameObject->ActiveInHierarchy()) return nullptr;
  if (!marker) {
    bl::Log::Error(Describe() + ": no marker template; the hit is not shown.");
    return nullptr;
  }
  bl::GameObject* copy = bl::GameObject::Spawn(marker, transform->Position(), transform->Rotation(), gameObject);
  // The copy is a child of this element, so a zero local position centres it there and the roll is
  // relative to the HUD.
  copy->transform.SetLocalPosition(bl::Vector3::Zero());
  copy->transform.SetLocalRotation(bl::Quaternion::Euler(0, 0, MarkerRoll(attacker)));
  // Removal is set at birth, so callers must not keep the returned pointer beyond kMarkerLife.
  bl::GameObject::Destroy(copy, kMarkerLife);
  return copy;
}

}  // namespace Brassfire::UI

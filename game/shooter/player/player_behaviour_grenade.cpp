// The officer's grenade: hold to take it in hand and see the arc, let go to
// throw. The fuse runs from the moment it is in hand.
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/framework/events.h"
#include "game/shooter/player/abstract_grenade.h"
#include "game/shooter/player/player_behaviour.h"

namespace Brassfire {

using bl::Vector3;
using Korvel::Events;

void PlayerBehaviour::RegisterGrenadeClipEvents() {
  animator_->RegisterEvent("GrenadeStartFlying", [this] { GrenadeStartFlying(); }, this);
  animator_->RegisterEvent("GrenadeThrown", [this] { GrenadeThrown(); }, this);
}

void PlayerBehaviour::OnGrenadeStartThrowRequest() {
  if (!IsAlive || !grenadeSettings.GrenadeTemplate || IsThrowingGrenade || IsReloading || IsDrivingVehicle) return;
  GrenadeStartThrow();
}

void PlayerBehaviour::GrenadeStartThrow() {
  if (IsAiming) DeactivateAiming();
  if (animator_) animator_->SetTrigger(animationsParameters.standGrenadeTrigger);
  // Stays set until the clip raises GrenadeThrown, and meanwhile blocks firing, reloading,
  // swapping and a second grenade.
  IsThrowingGrenade = true;
  const bl::Transform* at = grenadeSettings.GrenadePosition ? grenadeSettings.GrenadePosition : transform;
  bl::GameObject* grenade = bl::GameObject::Spawn(
      grenadeSettings.GrenadeTemplate, at->Position(), at->Rotation(),
      grenadeSettings.GrenadeArmParent ? grenadeSettings.GrenadeArmParent->gameObject : nullptr);
  // Without a grenade component the throw still runs its course, so that GrenadeThrown can end it.
  _currentGrenade = grenade->GetComponent<AbstractGrenade>();
  if (_currentGrenade)
    _currentGrenade->OnReady();
  else
    bl::Log::Error(Describe() + ": the grenade template \"" + grenadeSettings.GrenadeTemplate.name +
                   "\" has no grenade on it; nothing to throw.");
  Events::PlayerStartGrenadeThrow.Call();
}

void PlayerBehaviour::OnGrenadeFinishThrowRequest() {
  if (IsThrowingGrenade) GrenadeFinishThrow();
}

void PlayerBehaviour::GrenadeFinishThrow() {
  // Only starts the throwing clip; the grenade leaves the hand later, at GrenadeStartFlying.
  if (animator_) animator_->SetTrigger(animationsParameters.standThrowGrenadeTrigger);
}

void PlayerBehaviour::GrenadeStartFlying() {
  // The fuse may have run out in the hand, leaving nothing to throw. The event is sent regardless,
  // since the arc preview ends on it.
  if (AbstractGrenade* grenade = CurrentGrenade()) grenade->Throw(GetGreandeVelocity());
  Events::PlayerFinishGreandeThrow.Call();
}

void PlayerBehaviour::GrenadeThrown() { IsThrowingGrenade = false; }

Vector3 PlayerBehaviour::GetGreandeVelocity() const {
  const bl::Camera* camera = bl::Camera::Main();
  Vector3 forward = camera ? camera->transform->Forward() : transform->Forward();
  // Shared by the throw and the preview, so the drawn arc matches the flight. Looking level along
  // z gives (0, 7, 10); looking straight up gives (0, 17, 0).
  return forward * 10 + Vector3{0, 7, 0};
}

void PlayerBehaviour::OnGrenadeHit(AbstractGrenade* grenade) {
  // The distance is strict: at exactly 2 units he lives. Closer, he dies outright, whatever health
  // he has.
  if (grenade && Vector3::Distance(transform->Position(), grenade->transform->Position()) < 2) Die();
}

AbstractGrenade* PlayerBehaviour::CurrentGrenade() const {
  AbstractGrenade* g = _currentGrenade.Get();
  // A grenade already marked for destruction counts as gone, even while the handle still finds it.
  return g && !g->gameObject->IsDestroying() ? g : nullptr;
}

}  // namespace Brassfire

/*
 * Flies a bullet along the straight line fixed when it was created, until something is hit or its
 * lifetime ends.
 */
#include "game/shooter/player/abstract_bullet.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"

namespace Brassfire {

void AbstractBullet::OnCreate() {
  _startShootTime = bl::Time::Now();
  _startPosition = transform->Position();
  _startDirection = transform->Forward();
  bl::GameObject::Destroy(gameObject, lifeTime);
}

void AbstractBullet::OnFrame() {
  // A bullet already marked for destruction must not move or hit again.
  if (gameObject->IsDestroying()) return;
  // Measured from the shot, not the last frame: at speed 100, half a second gives 50 metres.
  const float flown = speed * static_cast<float>(bl::Time::Now() - _startShootTime);
  const bl::Vector3 next = _startPosition + _startDirection * flown;
  bl::RaycastHit hit;
  if (!bl::Physics::Linecast(transform->Position(), next, &hit, hitLayers)) {
    transform->SetPosition(next);
    return;
  }
  transform->SetPosition(hit.point);
  if (decals) decals->Place(hit);
  OnBulletCollision(hit);
  bl::GameObject::Destroy(gameObject);
}

}  // namespace Brassfire

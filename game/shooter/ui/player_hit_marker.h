// PlayerHitMarker: an arrow round the crosshair pointing at whoever just
// hit the player, for a second. A marker is a copy of `marker` (drawn
// pointing up) made a child of this panel and turned about the screen's z
// by the attacker's bearing in the player's frame: behind is 180 degrees,
// to his right -90. Several hits give several markers.
#pragma once

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "game/framework/canvas_element.h"

namespace Brassfire {
class EnemyBullet;
class PlayerBehaviour;
class ZombieBehaviour;
}  // namespace Brassfire

namespace Brassfire::UI {

class PlayerHitMarker : public Korvel::UI::CanvasElement {
 public:
  static constexpr float kMarkerLife = 1;

  bl::ObjectTemplate marker;
  PlayerBehaviour* player = nullptr;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStart() override;

  void OnPlayerBulletHit(EnemyBullet* bullet);
  void OnPlayerZombieHit(ZombieBehaviour* zombie);
  // The marker's roll, degrees about z, for an attacker at this world point.
  float MarkerRoll(bl::Vector3 attacker) const;
  bl::GameObject* CreateHitMarkerObject(bl::Vector3 attacker);

 private:
  void Wire(bool on);
};

}  // namespace Brassfire::UI

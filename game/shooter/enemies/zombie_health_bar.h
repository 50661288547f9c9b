// ZombieHealthBar: the bar floating over a zombie's head, as a soldier's
// (enemy_health_bar.h): it takes the zombie on its own object and the
// player before the first frame, fills with hp / 100 on every hp change,
// faces the player upright each frame and goes when the zombie dies.
#pragma once

#include "engine/core/component.h"

namespace bl {
class GameObject;
class Image;
}  // namespace bl

namespace Brassfire {

class ZombieBehaviour;

class ZombieHealthBar : public bl::Component {
 public:
  bl::GameObject* holder = nullptr;
  bl::Image* fillImage = nullptr;
  ZombieBehaviour* zombie = nullptr;
  bl::GameObject* player = nullptr;

  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  void UpdateHP();
  void OnHpChanged() { UpdateHP(); }
  void OnDied();

 private:
  bool subscribed_ = false;
};

}  // namespace Brassfire

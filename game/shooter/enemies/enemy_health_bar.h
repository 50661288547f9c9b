// EnemyHealthBar: the bar floating over a soldier's head.
//
// Before the first frame it takes the soldier on its own object and the
// player, listens to the soldier's hp changes and death, and fills once.
// Fill: hp / 100 (soldiers start at 100), held to 0..1, so a soldier below
// 0 shows an empty bar. Each frame the holder turns to face the player and
// keeps only the yaw of that turn, so the bar stands upright. On death the
// holder goes.
#pragma once

#include "engine/core/component.h"

namespace bl {
class GameObject;
class Image;
}  // namespace bl

namespace Brassfire {

class EnemyBehaviour;

class EnemyHealthBar : public bl::Component {
 public:
  bl::GameObject* holder = nullptr;
  bl::Image* fillImage = nullptr;
  EnemyBehaviour* enemy = nullptr;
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

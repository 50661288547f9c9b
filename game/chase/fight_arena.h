#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

// FightArena: on a level's root. When the level starts it asks for the nav
// mesh of the box `size` (x, z metres) round `center`, built on worker
// threads while the intro and the drive play, so the soldiers have their
// mesh the moment the fight starts wherever the catch happens.
class FightArena : public bl::Component {
 public:
  bl::Vector3 center{};
  bl::Vector2 size{};

  void OnStart() override;
};

#pragma once

#include "engine/core/component.h"

class Game_PLay;

// Player_my: on the police car, beside the collider of its body. The car's
// body entering a "fail" volume fails the level, in any phase, with the
// volume's FailZone reason for the failure panel. What comes
// close to the car (traffic, the officer on foot) is met by the sensor
// volume in front of it, Player_my_Sensor.
class Player_my : public bl::Component {
 public:
  Game_PLay* GM = nullptr;

  void OnTriggerEnter(bl::Collider* other) override;

  // GM, or the scene's controller when GM was not wired.
  Game_PLay* Gm() const;
};

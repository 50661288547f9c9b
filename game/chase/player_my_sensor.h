#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

class Game_PLay;

// Player_my_Sensor: the police car's sensor volume ("Player_Trigger"), a
// child of the car that reaches ahead of its nose.
//   a "traffic_Car" coming in stops (follower and animator off) and honks;
//     3 s after it leaves it drives on (every exit waits on its own);
//   the officer on foot ("trig_Car") arriving starts the drive: traffic on,
//     the on-foot controls off, the 2 s overlay, then the officer is gone
//     and the level's criminal side comes out.
// The sensor's object carries its own kinematic body: a volume on the car's
// body would count as the car itself, and the car's Player_my would fail the
// level when the sensor, metres ahead, touched a "fail" volume.
class Player_my_Sensor : public bl::Component {
 public:
  void OnTriggerEnter(bl::Collider* other) override;
  void OnTriggerExit(bl::Collider* other) override;

 private:
  // The controller of the Player_my on the car.
  Game_PLay* Gm() const;
  bl::Routine Entered(bl::Ref<bl::GameObject> other);
  bl::Routine Left(bl::Ref<bl::GameObject> other);
};

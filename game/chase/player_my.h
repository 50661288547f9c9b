#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

class Game_PLay;

// Player_my: on the police car, with a trigger volume around it.
//   a "traffic_Car" coming in stops (follower and animator off) and honks;
//     3 s after it leaves it drives on (every exit waits on its own);
//   a "fail" volume fails the level, in any phase;
//   the officer on foot ("trig_Car") arriving starts the drive: traffic on,
//     the on-foot controls off, the 2 s overlay, then the officer is gone
//     and the level's criminal side comes out.
class Player_my : public bl::Component {
 public:
  Game_PLay* GM = nullptr;

  void OnTriggerEnter(bl::Collider* other) override;
  void OnTriggerExit(bl::Collider* other) override;

 private:
  Game_PLay* Gm() const;
  bl::Routine Entered(bl::Ref<bl::GameObject> other);
  bl::Routine Left(bl::Ref<bl::GameObject> other);
};

#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

// traffic_stop: a stop zone (a crossing, a light). A traffic car coming in
// stops at once, follower and animator off; 5 s after it leaves it drives on.
class traffic_stop : public bl::Component {
 public:
  void OnTriggerEnter(bl::Collider* other) override;
  void OnTriggerExit(bl::Collider* other) override;

 private:
  bl::Routine DriveOn(bl::Ref<bl::GameObject> car);
};

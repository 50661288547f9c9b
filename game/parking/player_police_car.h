#pragma once

#include "engine/core/component.h"

class GamePlay_PC;

// On the parking mode's police car (the object with its rigid body and
// collider): reacts to the volumes it drives into.
//
// "Finish": finish music, the bay switched off so it fires once, the car
// braked, controls hidden and the camera held, child 0 of the car shown;
// GM_PC->Complete() 5 s later. "Car": the parked car's animator runs while
// the police car is inside. "stoper": the barrier's first child gets the
// animator bool "stoper" while the car is inside.
class Player_police_Car : public bl::Component {
 public:
  GamePlay_PC* GM_PC = nullptr;

  void OnStart() override;
  void OnTriggerEnter(bl::Collider* other) override;
  void OnTriggerExit(bl::Collider* other) override;

 private:
  bl::Routine Entered(bl::Ref<bl::GameObject> other);
};

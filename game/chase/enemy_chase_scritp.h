#pragma once

#include "engine/core/component.h"

// enemy_Chase_Scritp: the catch, on the criminal car of levels 0, 1 and 4.
// When the police car ("Player") touches it: traffic, arrow and siren go,
// both cars freeze, the overlay shows for 2 s, then shooting begins
// (Game_PLay::ON_Chase). Every contact runs the catch again.
class enemy_Chase_Scritp : public bl::Component {
 public:
  void OnContactEnter(const bl::Contact& contact) override;

 private:
  bl::Routine Catch();
};

#pragma once

#include "engine/core/component.h"

// "Modes_Selection", where the parking list's Back leads: back to the main
// menu, on to either mode's level list, which "Main" opens at its start, or
// to the shooting range's own menu.
class ModesSelection : public bl::Component {
 public:
  void Police_Chase();
  void Car_Parking();
  void Shooting_Range();
  void Main_Menu();
};

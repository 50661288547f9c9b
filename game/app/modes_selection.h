#pragma once

#include "engine/core/component.h"

// "Modes_Selection", where the parking list's Back leads: back to the main
// menu, or on to either mode's level list, which "Main" opens at its start.
class ModesSelection : public bl::Component {
 public:
  void Police_Chase();
  void Car_Parking();
  void Main_Menu();
};

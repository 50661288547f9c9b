#pragma once

#include "engine/core/component.h"

namespace bl {
class GameObject;
}

// "Shooter_Menu"'s way back to the main menu: behind the overlay, an ad
// break as every menu transition has, then "Main".
class ShooterMenuHome : public bl::Component {
 public:
  bl::GameObject* overlay = nullptr;  // shown until the scene changes

  void Main_Menu();
};

// Scene machinery of "Game_Play" that the level scripts only switch on and
// off: the intro camera moves, traffic lights, the direction arrow, and the
// stand-in for the shooting phase.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace bl {
class Camera;
class Collider;
class Text;
}  // namespace bl

namespace content {

// Moves a camera through timed shots while its object is active (an intro
// cut-scene) and shows each shot's subtitle. Deactivating it (the intro's
// end or a skip) clears the subtitle.
class IntroCamera : public bl::Component {
 public:
  struct Shot {
    double at;  // seconds from the start of the cut-scene
    bl::Vector3 from, to, look;
    std::string subtitle;
  };
  bl::Camera* camera = nullptr;
  bl::Text* subtitle = nullptr;
  std::vector<Shot> shots;

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  double time_ = 0;
};

// Switches a component on, and shows an object, while this object is active
// (the car's driver while the driving controls show; the on-foot controls
// while the officer walks).
class EnableWhileActive : public bl::Component {
 public:
  // Held weakly: at a scene unload either may go first.
  bl::Ref<bl::Component> target;
  bl::Ref<bl::GameObject> show;
  void OnEnable() override;
  void OnDisable() override;
};

// Says one line while an object is active and another while it is not
// (the siren caption follows the siren lights).
class TextWhileActive : public bl::Component {
 public:
  bl::Text* text = nullptr;
  bl::Ref<bl::GameObject> watched;
  std::string on, off;
  void OnFrame() override;
};

// A traffic light: its stop zone's trigger is on for `red` seconds and off
// for `green`; cars waiting in it drive on 5 s after it goes off.
class TrafficLight : public bl::Component {
 public:
  bl::GameObject* zone = nullptr;
  bl::GameObject* lamp = nullptr;
  float red = 6, green = 9, phase = 0;
  void OnFrame() override;

 private:
  double time_ = 0;
};

// Floats over the police car and points at the criminal car.
class DirectionArrow : public bl::Component {
 public:
  bl::Transform* car = nullptr;
  bl::Transform* target = nullptr;
  void OnAfterFrame() override;
};

}  // namespace content

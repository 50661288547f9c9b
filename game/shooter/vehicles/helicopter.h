// Helicopter: scenery that patrols a closed loop of check points forever.
//
// When created:
//   1. One check point is a wiring fault: "Helicopter: points count must be
//      more than 1." (none at all is simply no patrol).
//   2. The motor sound stops on GamePaused and plays on GameResumed.
//   3. Each point is turned to look at the next one, the last at the first.
//   4. With two points or more it starts at point 0 with point 0's rotation,
//   5. advances to point 1 and starts the first leg.
// A leg is one sequence of scaled time:
//   a. fly to the next point in that point's moveTime, quadratic in-out, with
//      the heading it had at the start;
//   b. advance (nextPointIndex counts up; the point is index mod count);
//   c. turn on the spot in 2 s, quadratic in-out, to the rotation of the
//      point just reached, which faces the following point;
//   d. start the next leg.
// A pause (time scale 0) freezes flight and rotor. Disabling kills the
// sequence for good; enabling again does not restart it.
#pragma once

#include <string>
#include <vector>

#include "game/framework/base.h"

namespace bl {
class AudioSource;
class GameObject;
}  // namespace bl

namespace Brassfire {

class Helicopter : public Korvel::Core::Base {
 public:
  struct CheckPoint {
    bl::GameObject* point = nullptr;  // position and orientation
    float moveTime = 5;               // seconds of the leg that ends here
  };

  static constexpr float kTurnTime = 2;

  bl::GameObject* rotor = nullptr;  // spun about its own up axis; optional
  bl::AudioSource* motorSound = nullptr;
  std::vector<CheckPoint> points;
  CheckPoint nextPoint;
  int nextPointIndex = 0;
  float rotorSpeed = 440;  // degrees per second

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;

  void OnGamePaused();
  void OnGameResumed();

 private:
  // A check point without its object is left out, with an error line.
  void DropUnwiredPoints();
  void Advance();
  void Leg();
};

}  // namespace Brassfire

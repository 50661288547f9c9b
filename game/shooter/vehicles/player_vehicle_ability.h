// PlayerVehicleAbility: the officer finds a car, gets in, drives, gets out.
//
// On the player character. Each frame on foot it looks for a usable car:
//   1. the object under the screen centre (the player's FireHitObject) is
//      a car, or part of one (a Vehicle on it or a parent);
//   2. it is at most minVehicleDistance (3) from the officer;
//   3. the car has not exploded;
//   4. he is alive.
// PlayerDetectVehicle is raised when such a car comes into view and
// PlayerUndetectVehicle when none is any longer; nothing on other frames.
// While driving he is kept on the car's seat instead.
//
// UseVehicleRequested gets out while driving, else gets into the car in
// view, if there is one:
//   in   the car takes him (PlayerGetIn), the skin is hidden, the player
//        drives it, PlayerGetInVehicle;
//   out  the car lets him go (PlayerGetOut), he stands 1.5 above the car's
//        stand point facing its heading, the skin shows, he is on foot,
//        PlayerGetOutVehicle.
#pragma once

#include "engine/core/component.h"

namespace bl {
class GameObject;
}

namespace Brassfire {

class TPSCamera;
class Vehicle;

class PlayerVehicleAbility : public bl::Component {
 public:
  TPSCamera* tpsCamera = nullptr;
  bool hideSkinWhileDriving = true;
  bl::GameObject* skin = nullptr;
  float minVehicleDistance = 3;

  static constexpr float GetOutHeight = 1.5f;

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;

  void OnUseVehicleRequested();
  void GetInVehicle();
  void GetOutVehicle();
  void CheckVehicleDetection();

  bool IsDriving() const { return _isDriving; }
  bool IsCarDetected() const { return _isCarDetected; }
  Vehicle* CurrentVehicle() const { return currentVechicleBehaviour; }
  // The car under the screen centre that can be got into now, or null.
  Vehicle* UsableVehicle() const;

 private:
  bool _isDriving = false;
  bool _isCarDetected = false;
  Vehicle* currentVechicleBehaviour = nullptr;
};

}  // namespace Brassfire

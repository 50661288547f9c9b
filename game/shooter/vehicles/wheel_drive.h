// WheelDrive: puts the driver's input on the car's physics wheels.
//
// Before its first frame it collects every WheelCollider below the car
// (m_Wheels) and, when wheelShape is set, hangs a copy of that model under
// each wheel, posed where the wheel is. Each frame, only while someone
// sits in the car:
//   1. the sub-stepping values go to the first wheel;
//   2. angle = maxAngle x steering input, torque = maxTorque x pedal input,
//      handBrake = brakeTorque while the brake is held, else 0;
//   3. each wheel by where it sits along the car (its local z): a front
//      wheel (z > 0) steers; a rear wheel (z < 0) takes the hand brake;
//      rear wheels drive unless the car is front-wheel drive, the others
//      (z >= 0) unless it is rear-wheel drive;
//   4. the wheel models follow their wheels.
// So the hand brake holds the rear wheels only; the front wheels keep what
// Brake() or DeactivateBrake() last set. A car without wheels logs one
// error line and stands still.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace bl {
class WheelCollider;
}

namespace Brassfire {

class Vehicle;

enum class DriveType { RearWheelDrive = 0, FrontWheelDrive = 1, AllWheelDrive = 2 };

class WheelDrive : public bl::Component {
 public:
  float maxAngle = 30;        // front wheels' steer at full input, degrees
  float maxTorque = 500;      // motor torque at full input
  float brakeTorque = 30000;  // hand brake, and the parked brake
  bl::ObjectTemplate wheelShape;  // the drawn wheel, optional
  float criticalSpeed = 5;
  int stepsBelow = 5;
  int stepsAbove = 1;
  DriveType driveType = DriveType::RearWheelDrive;

  std::vector<bl::WheelCollider*> m_Wheels;
  Vehicle* vehicleScirpt = nullptr;
  // This frame's values.
  float angle = 0, torque = 0, handBrake = 0;

  void OnStart() override;
  void OnFrame() override;

  // Every wheel held, or every wheel let go.
  void Brake();
  void DeactivateBrake();

  // Where a wheel sits along the car: > 0 front, < 0 rear.
  float WheelZ(const bl::WheelCollider& wheel) const;

 private:
  void CollectWheels();
  void PoseWheelShape(const bl::WheelCollider& wheel) const;
};

}  // namespace Brassfire

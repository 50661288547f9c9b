/*
 * Feeds the shared driver input to the wheel colliders while someone is in the car. OnStart
 * gathers the wheels and the Vehicle beside it; OnFrame then writes steering, torque and rear
 * brake, choosing by each wheel's local z. Brake and DeactivateBrake write to the whole wheel
 * list, which is empty until OnStart has run.
 */
#include "game/shooter/vehicles/wheel_drive.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/wheel_collider.h"
#include "game/shooter/ui/input_controller.h"
#include "game/shooter/vehicles/vehicle.h"

namespace Brassfire {

void WheelDrive::OnStart() {
  CollectWheels();
  vehicleScirpt = GetComponent<Vehicle>();
  if (m_Wheels.empty()) bl::Log::Error(Describe() + ": no WheelCollider below the car; it cannot drive.");
  if (!vehicleScirpt) bl::Log::Error(Describe() + ": no Vehicle on the car; nobody can drive it.");
}

void WheelDrive::CollectWheels() {
  m_Wheels = gameObject->GetComponentsInChildren<bl::WheelCollider>(true);
  if (!wheelShape) return;
  for (bl::WheelCollider* wheel : m_Wheels) {
    bl::GameObject::Spawn(wheelShape, wheel->transform->Position(), wheel->transform->Rotation(), wheel->gameObject);
    PoseWheelShape(*wheel);
  }
}

// The wheel's first child is its drawn model.
void WheelDrive::PoseWheelShape(const bl::WheelCollider& wheel) const {
  const auto& children = wheel.transform->Children();
  if (children.empty()) return;
  bl::Vector3 position;
  bl::Quaternion rotation;
  wheel.GetWorldPose(position, rotation);
  children.front()->SetPositionAndRotation(position, rotation);
}

// Measured in the car's own space, so the sign does not change with where the car stands or faces.
float WheelDrive::WheelZ(const bl::WheelCollider& wheel) const {
  return transform->InverseTransformPoint(wheel.transform->Position()).z;
}

void WheelDrive::Brake() {
  for (bl::WheelCollider* wheel : m_Wheels) wheel->brakeTorque = brakeTorque;
}

void WheelDrive::DeactivateBrake() {
  for (bl::WheelCollider* wheel : m_Wheels) wheel->brakeTorque = 0;
}

void WheelDrive::OnFrame() {
  // With nobody in, the wheels are not touched, so the brake and motor torques written last stay
  // on them.
  if (!vehicleScirpt || !vehicleScirpt->IsPlayerIn || m_Wheels.empty()) return;
  m_Wheels.front()->ConfigureVehicleSubsteps(criticalSpeed, stepsBelow, stepsAbove);
  angle = maxAngle * InputController::HorizontalMovement;
  torque = maxTorque * InputController::VerticalMovement;
  handBrake = InputController::IsBrakePressed ? brakeTorque : 0;
  for (bl::WheelCollider* wheel : m_Wheels) {
    float z = WheelZ(*wheel);
    if (z > 0) wheel->steerAngle = angle;
    // A wheel at exactly z = 0 neither steers nor takes the hand brake, but it is driven along
    // with the front ones.
    if (z < 0) wheel->brakeTorque = handBrake;
    if (z < 0 && driveType != DriveType::FrontWheelDrive) wheel->motorTorque = torque;
    if (z >= 0 && driveType != DriveType::RearWheelDrive) wheel->motorTorque = torque;
    if (wheelShape) PoseWheelShape(*wheel);
  }
}

}  // namespace Brassfire

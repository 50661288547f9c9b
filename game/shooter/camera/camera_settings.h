// The records of the third-person camera's settings, as set in the scene.
#pragma once

#include <cstdint>

#include "engine/math/math.h"

namespace Brassfire {

// On foot and aiming. Pitch is positive looking down.
struct PlayerCameraSettings {
  uint32_t wallLayers = 1;  // what keeps the lens out
  float normalFieldOfView = 60;
  float standMinAngle = -30;
  float standMaxAngle = 70;
  float crouchMinAngle = -30;
  float crouchMaxAngle = 55;
  bl::Vector3 crouchPivotPositionOffset{0, -0.4f, 0};
};

// In a vehicle; used with the drivable vehicles.
struct VehicleCameraSettings {
  float fieldOfView = 60;
  float distanceToVehicle = 8;
  float normalVehiclePitch = 15;
  bl::Vector2 vehiclePitchMinMax{-15, 45};
  float minTouchTime = 1.5f;
  uint32_t wallLayers = 1;
};

}  // namespace Brassfire

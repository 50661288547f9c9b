// The cars the officer can drive in the shooting phase.
//
//   <name> (layer "Vehicle"; origin 0.6 m over the ground point, which is
//          the body's centre of mass): Rigidbody, the body's BoxColliders,
//          Vehicle, WheelDrive, VehicleHP
//     Model              the drawn body ("Body", tinted by the paint and
//                        burnt black by the blast) and its trim
//     Seat               where the driver sits
//     Stand              beside the driver's door, where he gets out
//     Motor              the "engine" loop; its pitch follows the speed
//     Explosion          the fireball (a burst of particles) and its bang
//     Burnt              smoke and flames over the wreck, off until the blast
//     Wheel_FL, _FR, _RL, _RR   wheel colliders; their drawn wheels are
//                        hung under them by WheelDrive
// A sedan drives on its rear wheels; a pick-up on all four.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace Brassfire {
class Vehicle;
}

namespace content {

enum class DrivableCarKind { Sedan, Pickup };

// A parked car whose ground point (under its middle) is `ground`, facing `yaw`.
Brassfire::Vehicle* BuildDrivableCar(bl::GameObject* parent, const std::string& name, DrivableCarKind kind,
                                     bl::Vector3 ground, float yaw, bl::Color paint);

}  // namespace content

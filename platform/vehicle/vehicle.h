// platform/vehicle: the car package that drives the police cars.
//
//   CarSettings     the mobile-controller mode (0 touch screen, 1 gyro,
//                   2 steering wheel) shared by every car for the whole
//                   process; SetMobileController(int) logs one line
//   CarController   a body on four WheelColliders: throttle, brake then
//                   reverse, steering with a speed-sensitive limit, hand
//                   brake, top speed, km/h display, lights and siren hooks;
//                   keyboard (W/S or arrows, A/D, Space) drives beside
//                   the on-screen controls, and nothing drives while
//                   they are hidden
//   CarControls     the on-screen controls of the current mode, on the
//                   car's canvas: HoldButton pedals and arrows, tilt
//                   steering (mouse x or the arrow keys on a desktop),
//                   SteeringWheel dragged round and springing back
//   CarCamera       follows behind the car, smoothed, looking where it
//                   goes, pulled in short of walls by a ray
//   LightBar        the siren lights' red and blue flashing
//   car_models.h    the cars' shapes (saloon, hatchback, van, taxi, police)
//                   and wheels as shared built meshes
//   car_drive.h, car_input.h, camera_follow.h   the plain maths under them
//   BuildPoliceCar, BuildCarControls, BuildCarCamera, BuildCarModel
//                   builders for the scene content (car_builders.h lists
//                   the child indices the chase scripts rely on)
//
// The game's drag values (12 to hold the car, 0.01 to let go) act on the
// body as they are: the controller never resets drag.
// Needs the physics, input, UI, render and audio modules in the runtime.
#pragma once

#include "platform/vehicle/car_builders.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/car_controls.h"
#include "platform/vehicle/car_drive.h"
#include "platform/vehicle/car_input.h"
#include "platform/vehicle/car_models.h"
#include "platform/vehicle/car_settings.h"
#include "platform/vehicle/hold_button.h"
#include "platform/vehicle/light_bar.h"
#include "platform/vehicle/steering_wheel.h"

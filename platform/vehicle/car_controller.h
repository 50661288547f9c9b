// CarController: drives a car body on four wheel colliders.
//
// Each physics step it reads the driver (keyboard on desktop, plus the
// on-screen controls of the current mobile-controller mode; nothing at all
// while those controls are hidden or the controller is off), runs the
// drive model (car_drive.h) at the car's forward speed and sets motor, brake
// and steer on the wheels. It never touches the body's drag: a drag the game
// sets (12 to hold the car at a pause or a catch, 0.01 to let go) works
// against the engine like any other force. Past the top speed (downhill) the
// body's speed is clipped back to it.
//
// Each frame the drawn wheels follow their colliders' poses, the engine
// sound's pitch follows the speed and the speed display, when set, shows
// whole km/h. Lights and siren are hooks: child objects switched on and
// off, the siren's audio source played and stopped, and a siren callback.
// Disabled, the car lets go of the gas and holds its brakes.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "engine/core/component.h"
#include "platform/vehicle/car_drive.h"

namespace bl {

class AudioSource;
class CarControls;
class Rigidbody;
class Text;
class WheelCollider;

class CarController : public Component {
 public:
  enum Wheel { FrontLeft = 0, FrontRight = 1, RearLeft = 2, RearRight = 3 };

  CarTuning tuning;
  Rigidbody* body = nullptr;                        // found on the object when left empty
  std::array<WheelCollider*, 4> wheels{};           // in Wheel order
  std::array<Transform*, 4> wheelModels{};          // drawn wheels, moved to the colliders' poses
  CarControls* controls = nullptr;                  // on-screen controls; none: keyboard only
  bool keyboard = true;                             // W/S or arrows, A/D, Space
  Text* speedText = nullptr;                        // driving display: whole km/h
  GameObject* headLights = nullptr;
  GameObject* sirenLights = nullptr;
  AudioSource* sirenSound = nullptr;                // looped while the siren is on
  AudioSource* engineSound = nullptr;               // pitch rises with speed
  std::function<void(bool on)> onSiren;             // told after every siren switch

  // m/s along the car's nose (negative backwards).
  float ForwardSpeed() const;
  float SpeedKmh() const;
  int DisplaySpeed() const;
  const CarInput& LastInput() const { return input_; }
  const DriveCommand& LastCommand() const { return command_; }

  // A driver other than the keyboard and screen (tests, a scripted drive);
  // combined with them like one more control. Cleared with Release().
  void Hold(CarInput input) { scripted_ = input; }
  void Release() { scripted_.reset(); }

  void SetHeadLights(bool on);
  bool HeadLightsOn() const;
  // Lights, siren sound and onSiren together.
  void SetSiren(bool on);
  bool SirenOn() const { return siren_; }

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  CarInput ReadDriver() const;
  void Apply(const DriveCommand& c);

  CarInput input_;
  DriveCommand command_;
  std::optional<CarInput> scripted_;
  bool siren_ = false;
  bool warned_ = false;
};

}  // namespace bl

// Vehicle: a parked car of the shooting phase that the officer can drive.
//
// On the car's root, beside its Rigidbody and WheelDrive (taken when
// created). Getting in plays the motor sound, lets the brakes go and starts
// the motor's pitch following the speed: pitch = min(2, 1 + speed x 0.05),
// so 1 standing and 2 from 20 m/s. Getting out stops the sound and brakes
// every wheel. Pause and the end of the game silence the motor; resuming
// starts it again only while someone is in.
//
// Whatever the car touches is handed to RunOver(): that is where soldiers
// and zombies (the object or one of its parents) learn they were hit.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace bl {
class AudioSource;
class Rigidbody;
}  // namespace bl

namespace Brassfire {

class WheelDrive;

class Vehicle : public bl::Component {
 public:
  bl::GameObject* playerSit = nullptr;    // where the driver sits
  bl::GameObject* playerStand = nullptr;  // where he is put when getting out
  bl::AudioSource* idleSound = nullptr;   // the motor, optional

  bool IsPlayerIn = false;

  static constexpr float MotorPitchPerSpeed = 0.05f;
  static constexpr float MaxMotorPitch = 2;
  // The motor's pitch at `speed` metres a second.
  static float MotorPitch(float speed);

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnContactEnter(const bl::Contact& contact) override;

  void PlayerGetIn();
  void PlayerGetOut();

  void OnGamePaused();
  void OnGameResumed();
  void OnGameFinished();

  bl::Rigidbody* Body() const { return _rigidbody; }
  WheelDrive* Drive() const { return _wheelDrive; }
  float Speed() const;

 private:
  void Subscribe(bool on);
  bl::Routine MotorSound();
  // One "vehicle" trace line: where the car is and how fast.
  void TraceDrive(const char* on) const;
  // Something the car touched: its object, as the contact names it.
  void RunOver(bl::GameObject& other);

  bl::Rigidbody* _rigidbody = nullptr;
  WheelDrive* _wheelDrive = nullptr;
  bl::RoutineId motorSound_{};
  float traceClock_ = 0;
};

}  // namespace Brassfire

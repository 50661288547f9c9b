/*
 * Runs the car's side of being driven: engine sound, brake, trace lines and hitting enemies.
 * Getting in and out sets IsPlayerIn, which the pitch routine, the resume handler and the frame
 * trace all test. Pausing or finishing the game only silences the engine and leaves the driver in
 * place. Steering is not done here; the wheel component is only told to brake or to let go.
 */
#include "game/shooter/vehicles/vehicle.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/types.h"
#include "game/framework/events.h"
#include "game/shooter/enemies/enemy_behaviour.h"
#include "game/shooter/enemies/zombie_behaviour.h"
#include "game/shooter/vehicles/wheel_drive.h"

namespace Brassfire {

using Korvel::Bind;
using Korvel::Events;

namespace {

// Seconds of driving between two position lines of the trace.
constexpr float kTraceEvery = 0.25f;

}  // namespace

// Rises linearly from 1 at standstill until it meets the cap, so speed 0 gives the idle pitch.
float Vehicle::MotorPitch(float speed) { return std::min(MaxMotorPitch, speed * MotorPitchPerSpeed + 1); }

void Vehicle::OnCreate() {
  _rigidbody = GetComponent<bl::Rigidbody>();
  _wheelDrive = GetComponent<WheelDrive>();
  // Missing parts are only logged, not fatal; each later use tests its pointer.
  if (!_rigidbody) bl::Log::Error(Describe() + ": no Rigidbody on the car; its motor stays at one pitch.");
  if (!_wheelDrive) bl::Log::Error(Describe() + ": no WheelDrive on the car; it cannot be driven or braked.");
  if (!playerSit) bl::Log::Error(Describe() + ": no playerSit; the driver stays where he got in.");
  if (!playerStand) bl::Log::Error(Describe() + ": no playerStand; the driver gets out where he sits.");
  Subscribe(true);
}

void Vehicle::OnDestroy() { Subscribe(false); }

// One list serves both directions, so a handler added here is also removed on destruction.
void Vehicle::Subscribe(bool on) {
  auto pair = [on](auto& channel, auto handler) {
    if (on)
      channel += handler;
    else
      channel -= handler;
  };
  pair(Events::GamePaused, Bind<&Vehicle::OnGamePaused>(this));
  pair(Events::GameResumed, Bind<&Vehicle::OnGameResumed>(this));
  pair(Events::GameFinished, Bind<&Vehicle::OnGameFinished>(this));
}

// The length of the velocity has no sign, so reversing raises the pitch as much as driving
// forwards.
float Vehicle::Speed() const { return _rigidbody ? _rigidbody->Velocity().Magnitude() : 0.0f; }

void Vehicle::PlayerGetIn() {
  // Set before the routine starts, because its loop ends at once if the flag is off.
  IsPlayerIn = true;
  if (idleSound) idleSound->Play();
  if (_wheelDrive) _wheelDrive->DeactivateBrake();
  StopRoutine(motorSound_);  // one pitch follower, however quickly he gets back in
  motorSound_ = StartRoutine(MotorSound());
  // Restarts the interval, so the first drive line comes a full interval after the get_in line.
  traceClock_ = 0;
  TraceDrive("get_in");
}

void Vehicle::PlayerGetOut() {
  IsPlayerIn = false;
  if (idleSound) idleSound->Stop();
  // A car left while rolling is braked, just as getting in releases the brake.
  if (_wheelDrive) _wheelDrive->Brake();
  TraceDrive("get_out");
}

bl::Routine Vehicle::MotorSound() {
  // Nothing stops the routine on getting out; it sees the cleared flag when it next wakes and ends
  // by itself.
  while (IsPlayerIn && idleSound) {
    idleSound->pitch = MotorPitch(Speed());
    co_await bl::NextFrame();
  }
}

void Vehicle::OnGamePaused() {
  if (idleSound) idleSound->Stop();
}

void Vehicle::OnGameFinished() {
  if (idleSound) idleSound->Stop();
}

void Vehicle::OnGameResumed() {
  // The driver test keeps parked cars silent when the game resumes.
  if (IsPlayerIn && idleSound) idleSound->Play();
}

void Vehicle::OnFrame() {
  if (!IsPlayerIn || !bl::Trace::Enabled()) return;
  traceClock_ += bl::Time::DeltaTime();
  if (traceClock_ < kTraceEvery) return;
  // The excess is dropped, not carried over: at 0.1 s a frame the clock reaches 0.3 on the third
  // frame, so lines come 0.3 s apart.
  traceClock_ = 0;
  TraceDrive("drive");
}

void Vehicle::TraceDrive(const char* on) const {
  // Tested here too, since getting in and out call this without checking.
  if (!bl::Trace::Enabled()) return;
  bl::Vector3 p = transform->Position();
  bl::Trace::Emit("vehicle", {{"on", on},
                              {"name", gameObject->name},
                              {"x", p.x},
                              {"y", p.y},
                              {"z", p.z},
                              {"yaw", transform->EulerAngles().y},
                              {"speed", Speed()}});
}

void Vehicle::OnContactEnter(const bl::Contact& contact) {
  // A contact may come without an object, and RunOver takes a reference, so null is stopped here.
  if (contact.gameObject) RunOver(*contact.gameObject);
}

// Soldiers and zombies run over: the soldier first, else the zombie, on the
// touched object or one of its parents, gets OnVehicleCollision() here (it
// dies only while the player drives).
void Vehicle::RunOver(bl::GameObject& other) {
  if (EnemyBehaviour* soldier = other.GetComponentInParent<EnemyBehaviour>())
    soldier->OnVehicleCollision();
  else if (ZombieBehaviour* zombie = other.GetComponentInParent<ZombieBehaviour>())
    zombie->OnVehicleCollision();
}

}  // namespace Brassfire

/*
 * Each physics step merges the driver's inputs, lets ComputeDrive turn them into torques and a
 * steer angle at the current forward speed, and writes the result to the wheels. The drawn wheels,
 * engine pitch and speed display are read back from the simulated car once per frame. The light
 * and siren setters work apart from this path.
 */
#include "platform/vehicle/car_controller.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/ui/graphic.h"
#include "platform/vehicle/car_controls.h"

namespace bl {

void CarController::OnCreate() {
  if (!body) body = GetComponent<Rigidbody>();
}

float CarController::ForwardSpeed() const {
  if (!body) return 0;
  // Only motion along the nose counts, so a car sliding squarely sideways reads about 0 here, on
  // the display and in the top speed clip.
  return Vector3::Dot(body->Velocity(), transform->Forward());
}

float CarController::SpeedKmh() const { return std::fabs(KmhFromMetresPerSecond(ForwardSpeed())); }

int CarController::DisplaySpeed() const { return static_cast<int>(std::lround(SpeedKmh())); }

CarInput CarController::ReadDriver() const {
  CarInput in;
  // Controls hidden (a pause, the finish): the driver has let go, and no
  // key, screen or scripted input reaches the car.
  if (controls && !controls->IsActiveAndEnabled()) return in;
  if (keyboard) {
    DriveKeys k;
    k.gas = Input::GetKey(Key::W) || Input::GetKey(Key::Up);
    k.back = Input::GetKey(Key::S) || Input::GetKey(Key::Down);
    k.left = Input::GetKey(Key::A) || Input::GetKey(Key::Left);
    k.right = Input::GetKey(Key::D) || Input::GetKey(Key::Right);
    k.handBrake = Input::GetKey(Key::Space);
    in = FromKeys(k);
  }
  if (controls && controls->IsActiveAndEnabled()) in = Combine(in, controls->Read());
  // Combine keeps its first argument on equal strength, so full gas from the keyboard wins over a
  // scripted full reverse.
  if (scripted_) in = Combine(in, *scripted_);
  return in;
}

void CarController::OnPhysicsStep() {
  if (!body || body->isKinematic) return;
  for (WheelCollider* w : wheels)
    if (!w) {
      if (!warned_) Log::Error(Describe() + ": a car needs four wheel colliders");
      warned_ = true;
      return;
    }
  input_ = ReadDriver();
  float v = ForwardSpeed();
  // The front left wheel's angle is the starting point for the steer rate limit; Apply then gives
  // the one result to both front wheels.
  command_ = ComputeDrive(tuning, input_, v, wheels[FrontLeft]->steerAngle, Time::FixedDeltaTime());
  Apply(command_);
  // Downhill or pushed past the top speed: clip back to it.
  float top = MetresPerSecondFromKmh(v >= 0 ? tuning.topSpeedKmh : tuning.reverseTopSpeedKmh);
  // With a 120 km/h limit, top is 33.3 m/s and clipping starts above 34 m/s. Only the part along
  // the nose is cut; sideways and vertical motion stay.
  if (std::fabs(v) > top * 1.02f && std::fabs(v) > 0) {
    Vector3 vel = body->Velocity();
    Vector3 fwd = transform->Forward();
    body->SetVelocity(vel - fwd * (v - Mathf::Sign(v) * top));
  }
}

void CarController::Apply(const DriveCommand& c) {
  for (int i = 0; i < 4; ++i) {
    WheelCollider* w = wheels[i];
    if (!w) continue;
    bool front = i == FrontLeft || i == FrontRight;
    bool driven = tuning.allWheelDrive || !front;
    w->motorTorque = driven ? c.motorTorque : 0;
    w->brakeTorque = front ? c.brakeTorque : c.rearBrakeTorque;
    if (front) w->steerAngle = c.steerAngle;
  }
}

void CarController::OnFrame() {
  for (int i = 0; i < 4; ++i) {
    if (!wheels[i] || !wheelModels[i]) continue;
    Vector3 p;
    Quaternion q;
    wheels[i]->GetWorldPose(p, q);
    wheelModels[i]->SetPositionAndRotation(p, q);
  }
  if (engineSound && tuning.topSpeedKmh > 0)
    engineSound->pitch = 0.7f + 1.1f * Mathf::Clamp01(SpeedKmh() / tuning.topSpeedKmh);
  if (speedText) speedText->text = std::to_string(DisplaySpeed());
}

void CarController::OnDisable() {
  input_ = {};
  // A default command has zero motor torque and steer angle, so Apply also straightens the front
  // wheels.
  DriveCommand parked;
  parked.brakeTorque = parked.rearBrakeTorque = tuning.brakeTorque;
  Apply(parked);
  command_ = parked;
}

void CarController::SetHeadLights(bool on) {
  if (headLights) headLights->SetActive(on);
}

bool CarController::HeadLightsOn() const { return headLights && headLights->ActiveSelf(); }

// Switching on twice does not restart a playing clip, but onSiren is called each time, after
// siren_ holds the new state.
void CarController::SetSiren(bool on) {
  siren_ = on;
  if (sirenLights) sirenLights->SetActive(on);
  if (sirenSound) {
    if (!on)
      sirenSound->Stop();
    else if (!sirenSound->IsPlaying())
      sirenSound->Play();
  }
  if (onSiren) onSiren(on);
}

}  // namespace bl

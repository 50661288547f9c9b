// Builders the scene content uses to put the car package into a scene.
//
// BuildPoliceCar: a drivable police car standing on `position` (the ground
// point under its middle), facing `rotation`'s forward. Children, by index:
//   0 "Seat"          where the officer sits / gets out
//   1 "Head_Lights"   switched by the head-light buttons (starts off)
//   2 "Siren_Lights"  switched by the siren (starts off); its red and blue
//                     lights flash in turn while it is on (LightBar)
//   3 "Siren_Audio"   the siren's AudioSource ("siren" clip, looped, volume
//                     0.4, not playing: the car's SetSiren or the chase's
//                     siren switches play it and set its volume)
//   4 "Model"         body and trim (glass, lamps, light bar) of the police shape
//   5..8 "Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"   wheel colliders,
//        each with a drawn "Tyre" child that follows the wheel's pose
// The root carries the Rigidbody (1200 kg, drag 0.01), a BoxCollider for the
// body, the CarController, a looping "engine" AudioSource whose pitch follows
// the speed, and the given tag ("Player") and layer.
//
// BuildCarControls: the on-screen controls under a canvas object: brake and
// gas at the bottom corners, left/right arrows (touch), a tilt hint (gyro),
// a steering wheel (wheel), wired to the car's controller.
//
// BuildCarCamera: a camera object ("MainCamera" tag by default) following
// the car with CarCamera.
//
// BuildCarModel: just the drawn car (for traffic and parked cars) in one of
// the shapes of car_models.h: "Body" in the paint, "Trim" as built.
#pragma once

#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "platform/vehicle/car_drive.h"
#include "platform/vehicle/car_models.h"

namespace bl {

class AudioSource;
class BoxCollider;
class Camera;
class CarCamera;
class CarController;
class CarControls;
class HoldButton;
class Rigidbody;
class SteeringWheel;
class WheelCollider;

struct PoliceCarOptions {
  Color paint = Color::Hex(0x1d3f8f);
  std::string tag = "Player";
  int layer = 0;
  float mass = 1200;
  CarTuning tuning;
};

struct PoliceCar {
  GameObject* root = nullptr;
  Rigidbody* body = nullptr;
  BoxCollider* collider = nullptr;
  CarController* controller = nullptr;
  std::array<WheelCollider*, 4> wheels{};
  GameObject* seat = nullptr;
  GameObject* headLights = nullptr;
  GameObject* sirenLights = nullptr;
  GameObject* sirenAudio = nullptr;
  AudioSource* siren = nullptr;
  AudioSource* engine = nullptr;
};

PoliceCar BuildPoliceCar(GameObject* parent, const std::string& name, Vector3 position, Quaternion rotation,
                         const PoliceCarOptions& options = {});

struct CarControlsUi {
  GameObject* root = nullptr;
  CarControls* controls = nullptr;
  HoldButton *gas = nullptr, *brake = nullptr, *left = nullptr, *right = nullptr;
  SteeringWheel* wheel = nullptr;
};

// `canvas` is an object with a Canvas (and UiRect); the controls go under a
// full-screen "Car_Controls" child.
CarControlsUi BuildCarControls(GameObject* canvas, CarController* car);

CarCamera* BuildCarCamera(GameObject* parent, const std::string& name, CarController* car,
                          const std::string& tag = "MainCamera");

// The drawn car only, under `parent`, its ground point at the parent's origin.
GameObject* BuildCarModel(GameObject* parent, const std::string& name, Color paint,
                          CarShape shape = CarShape::Saloon);

}  // namespace bl
